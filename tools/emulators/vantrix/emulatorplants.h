#pragma once
// The emulated instrument's list of plants: MetaFile.kmd kept in step with the plant files the
// instrument holds, as the instrument keeps it, through the emulator's own plant records
// (plantrecords.h); its own exchange file keldsx.vtr through the emulator's own exchange file
// (exchangefile.h).

#include <QByteArray>
#include <QString>

#include <utility>

// A received file "<name>.vtr" (not keldsx.vtr) whose bytes, a CRC-16 trailer left out when it
// has one, read as an exchange file becomes the list's entry of that file name (an older entry
// of the name replaced): its PLANT_INFO texts and statistics, the file name in its header bytes.
// Anything else changes nothing. False when the list could not be written.
bool EnterReceivedPlant(const QString& folder, const QString& fileName, const QByteArray& bytes, bool hasTrailer);
// The entry of a deleted file goes; false when the list could not be written.
bool RemovePlantEntry(const QString& folder, const QString& fileName);
// The instrument's own exchange file keldsx.vtr loses its quick measurements and loggings
// (rewritten whole, or left as it was); true when there is none or it was rewritten.
bool ClearStoredMeasurements(const QString& folder);
// The quick measurements and loggings keldsx.vtr holds; -1 each when it does not read.
std::pair<int, int> CountStoredMeasurements(const QString& folder);
