// The steps of tests on the selection dialogs' criteria combos, whose items carry their catalogue
// object: a choice made as the dialog hears it, and the IDs the combo offers.
#pragma once

#include "core/data.h"

#include <QComboBox>
#include <QStringList>

struct CriteriaComboSteps {
    // The item at index made current and announced as the user's choice (activated).
    static void Choose(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // The item IDs of the combo in their order, "" for an item without an object (the
    // all-entries item).
    static QStringList ItemIDs(const QComboBox* combo)
    {
        QStringList IDs;
        for (int i = 0; i < combo->count(); ++i) {
            auto* object = static_cast<CData*>(combo->itemData(i).value<void*>());
            IDs.append(object ? object->GetID() : QString());
        }
        return IDs;
    }
};
