/*
 * Offers the values of suggested products in six lists, where a choice in one decides what the
 * lists below it hold. SetParams first gives the base the suggestions and the target strings, then
 * fills from the top down, because a refill depends on the choices already standing above it. A
 * user's change takes the same path, starting one list lower.
 */
#include "indsel/dialogs/dlgnodevfound.h"

#include "ui/extcombobox.h"

#include <algorithm>

CDlgNoDevFound::CDlgNoDevFound(QWidget* parent) : CDlgNoDevBase(parent)
{
    setWindowTitle(Text(21798));
    BuildLists({{IDC_COMBOTYPE, 1453, 22288, 22283, TypeOf},
                {IDC_COMBOFAMILY, 1454, 23395, 22780, FamilyOf},
                {IDC_COMBOMATERIAL, 1344, 23396, 22781, BodyMaterialOf},
                {IDC_COMBOCONNECT, 1341, 21801, 21464, ConnectOf},
                {IDC_COMBOVERSION, 1310, 21802, 21465, VersionOf},
                {IDC_COMBOPN, 1398, 21803, 21466, PNOf}},
               21799, 21800);
    for (int i = 0; i < kListCount; ++i)
        connect(ListCombo(i), &QComboBox::activated, this, [this, i] { OnCbnSelChange(i); });
}

CDlgNoDevFound::~CDlgNoDevFound() = default;

void CDlgNoDevFound::SetParams(CSelectedProductList* list, QString* typeID, QString* familyID, QString* materialID,
                               QString* connectID, QString* versionID, QString* PNID)
{
    SetSource(list, {typeID, familyID, materialID, connectID, versionID, PNID});
    for (int i = 0; i < kListCount; ++i)
        Refill(i);
}

// The type narrows nothing: the lists below it start at the family; the PNs go by their texts.
void CDlgNoDevFound::Refill(int index) { RefillList(index, 1, index == kListCount - 1); }

void CDlgNoDevFound::OnCbnSelChange(int index)
{
    // Starting at 1 or later leaves the type list alone, even for an index of -1. A change of the
    // PN list, index 5, starts at 6 and refills nothing.
    for (int i = std::max(index + 1, 1); i < kListCount; ++i)
        Refill(i);
}
