/*
 * Binds the numeric ids of localized strings to a lookup that asks the application services on
 * each call, so nothing is cached here. The ids are unscoped int enumerators, so they pass to the
 * lookup without a cast.
 */
#pragma once
// The text ids both loggings' exports write, and their lookup.

#include "core/appservices.h"

#include <QString>

namespace logtexts {
enum TextIds : int {
    kIdsDp = 21711,
    kIdsIndex = 22089,
    kIdsDate = 22090,
    kIdsTime = 22091,
    kIdsPlant = 22092,
    kIdsModule = 22093,
    kIdsValveIndex = 22094,
    kIdsStart = 22099,
    kIdsEnd = 22100,
    kIdsPoints = 22101,
    kIdsInterval = 22102,
    kIdsLowest = 22103,
    kIdsHighest = 22104,
    kIdsTemperature = 22106,
    kIdsFlow = 22107,
    kIdsDateTimeFormat = 22119,
    kIdsDateFormat = 22120,
    kIdsTimeFormat = 22121,
    kIdsSeconds = 22124,
    kIdsDiffTemp = 23078,
    kIdsTempT1 = 23079,
    kIdsTempT2 = 23080,
    kIdsPower = 23081,
};


inline QString Text(int id) { return AppServices().LoadLocalizedString(id); }
} // namespace logtexts
