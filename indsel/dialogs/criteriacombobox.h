#pragma once
// A drop-down combo of the criteria cascade (dlgselcombohelper.h): the plain combo whose items
// the cascade fills with its 16-bit item numbers as data. Not owned by the cascade. GUI thread
// only.

#include "indsel/dialogs/dlgselcombohelper.h"
#include "ui/extcombobox.h"

class CCriteriaComboBox : public CExtComboBox, public ICriteriaCombo {
public:
    using CExtComboBox::CExtComboBox;

    void ClearItems() override { clear(); }
    void AppendItem(const QString& text, int data) override { addItem(text, data); }
    int ItemCount() const override { return count(); }
    int CurrentItem() const override { return currentIndex(); }
    void SetCurrentItem(int index) override { setCurrentIndex(index); }
    int ItemDataAt(int index) const override
    {
        bool ok = false;
        const int v = index >= 0 && index < count() ? itemData(index).toInt(&ok) : -1;
        return ok ? v : -1;
    }
    void EnableCombo(bool enable) override { setEnabled(enable); }
};
