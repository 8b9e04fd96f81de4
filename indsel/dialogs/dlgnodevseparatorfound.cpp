/*
 * Offers the values of suggested separators in four lists that refill each other in a chain.
 * SetData sets the source and the target strings before it starts the chain, as every fill draws
 * on them. Each handler fills the level below its own and then calls that level's handler, so a
 * change at any level runs down to the versions.
 */
#include "indsel/dialogs/dlgnodevseparatorfound.h"

#include "ui/extcombobox.h"

CDlgNoDevSeparatorFound::CDlgNoDevSeparatorFound(QWidget* parent) : CDlgNoDevBase(parent)
{
    setWindowTitle(Text(21798));
    BuildLists({{IDC_COMBOTYPE, 1453, 24018, 22283, TypeOf},
                {IDC_COMBOFAMILY, 1454, 24019, 22780, FamilyOf},
                {IDC_COMBOCONNECT, 1341, 24020, 21464, ConnectOf},
                {IDC_COMBOVERSION, 1310, 24021, 21465, VersionOf}},
               21799, 21800);
    // The version list has no handler: nothing lies below it.
    connect(ListCombo(0), &QComboBox::activated, this, [this] { OnCbnSelChangeType(); });
    connect(ListCombo(1), &QComboBox::activated, this, [this] { OnCbnSelChangeFamily(); });
    connect(ListCombo(2), &QComboBox::activated, this, [this] { OnCbnSelChangeConnect(); });
}

CDlgNoDevSeparatorFound::~CDlgNoDevSeparatorFound() = default;

void CDlgNoDevSeparatorFound::SetData(CSelectedProductList* list, QString* typeID, QString* familyID,
                                      QString* connectID, QString* versionID)
{
    SetSource(list, {typeID, familyID, connectID, versionID});
    FillTypeCombo();
}

// The type above narrows nothing: the filters are the family and the connection.
void CDlgNoDevSeparatorFound::Refill(int level) { RefillList(level, 1); }

void CDlgNoDevSeparatorFound::FillTypeCombo()
{
    // The type list has its first entry chosen before the handler below runs, so the first fill
    // and a later change by the user share one path.
    Refill(0);
    OnCbnSelChangeType();
}

void CDlgNoDevSeparatorFound::OnCbnSelChangeType()
{
    Refill(1);
    OnCbnSelChangeFamily();
}

void CDlgNoDevSeparatorFound::OnCbnSelChangeFamily()
{
    Refill(2);
    OnCbnSelChangeConnect();
}

void CDlgNoDevSeparatorFound::OnCbnSelChangeConnect() { Refill(3); }
