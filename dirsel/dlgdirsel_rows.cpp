// The description blocks of the direct selection's two lists: article-number lines in column 0,
// name and characteristics in column 1, each column counting its own rows from the block's start
// row, then one empty row after the longer column.

#include "dirsel/dlgdirsel.h"

#include "app/quorraapp.h"
#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/dromel.h"
#include "catalogue/electroactuator.h"
#include "catalogue/localartnum.h"
#include "catalogue/product.h"
#include "catalogue/productset.h"
#include "catalogue/separator.h"
#include "catalogue/vessel.h"
#include "core/numformat.h"
#include "core/units.h"
#include "dirsel/dirselcatalogue.h"
#include "ui/extlistctrl.h"

#include <QTreeWidgetItem>

namespace {

constexpr int kIdsDeleted = 21701, kIdsNotAvailable = 21702, kIdsSet = 23734;
constexpr int kIdsRangeability = 22888, kIdsLeakage = 22878, kIdsOfKvs = 22879;
constexpr int kIdsDpp = 23961, kIdsFamily = 23957, kIdsBodyMaterial = 22824, kIdsConnection = 22825;
constexpr int kIdsVersion = 22826, kIdsPN = 22827, kIdsDplRange = 22850;
// Ids from here split by use: those given to Filled or FormatStringById3 need placeholders in
// their text, those given to Labelled are bare labels that get " : " and the value appended.
// Moving an id between the two helpers means changing its text too.
constexpr int kIdsMaxPressure = 24304, kIdsNominalVolume = 24332, kIdsFactoryP0 = 24333, kIdsHeight = 24334;
constexpr int kIdsDiameter = 24335, kIdsWeight = 24336, kIdsPS = 24338, kIdsSupplyVoltage = 24340, kIdsPower = 24339;
constexpr int kIdsEnclosure = 24337, kIdsSPL = 24341, kIdsSizeHWD = 24344, kIdsTempRange = 24187;
constexpr int kIdsCloseOffDp = 22837, kIdsActuatingTime = 22882, kIdsMaxTorque = 22843, kIdsMaxForce = 22838;
constexpr int kIdsIP = 22831, kIdsPowerSupply = 22832, kIdsInputSignal = 22833, kIdsOutputSignal = 22834;
constexpr int kIdsFailSafe = 23688, kIdsSettingRange = 23431, kIdsCapillary = 23432, kIdsHysteresis = 23433;
constexpr int kIdsFrost = 23434;

// COLORREF values: red in the low byte.
constexpr quint32 kBlack = 0x000000, kRed = 0x0000FF;

// "label : value".
QString Labelled(int labelId, const QString& value) { return DirSelText(labelId) + QStringLiteral(" : ") + value; }
// The text of the id with "%1" filled.
QString Filled(int id, const QString& value)
{
    QString out;
    FormatStringById1(out, id, value);
    return out;
}
// A copy: the formatters hand out one shared string.
QString Phys(int quantity, double value, bool withUnit) { return QString(FormatPhysValue(quantity, value, withUnit)); }

// Either state turns the number lines red; the two are told apart later only through the deleted
// flag, which picks the wording of the status row.
bool IsUnavailableOrDeleted(const CData* article) { return !article->IsAvailable(0) || article->IsDeleted(); }

// The rows of column 1, one after another from the block's start row.
class CDescriptionColumn {
public:
    // Row numbers are fixed at construction, so nothing may be inserted above or inside the block
    // while the column is being filled.
    CDescriptionColumn(CExtListCtrl* list, int start, int column) : m_pList(list), m_iStart(start), m_iColumn(column) {}
    // Returns the list row just written so that the caller can style it. With start 10 the first
    // call writes and returns row 10, the second row 11, and Count() is then 2.
    int Add(const QString& text)
    {
        // Blocks start at the list's current row count, so the longer column writes to rows the
        // list does not hold yet, while the other column fills cells of rows already there.
        m_pList->SetCellText(m_iStart + m_iCount, m_iColumn, text);
        return m_iStart + m_iCount++;
    }
    int Count() const { return m_iCount; }

private:
    CExtListCtrl* m_pList;
    int m_iStart;
    int m_iColumn;
    int m_iCount = 0;
};

} // namespace

// What the article-number lines of a block need of its article.
struct CDlgDirSel::SArticleNumber {
    QString number;        // the maker's number ("&" parts for a product)
    bool product = false;  // parts by "&", the local text appended as a part
    // Used where the set's own number stands for the parts; it suppresses the local number as well
    // as the maker's.
    bool setCase = false;  // "-" instead of numbers
    // When false, the dash gets neither bold nor colour, so a red article does not show as red
    // there.
    bool styledDash = true;
    // Takes effect only together with red.
    bool statusRow = true; // "(deleted)" or "(not available)" for such an article
    bool red = false;
    // Chooses between the two status texts and has no effect unless statusRow and red are both
    // set.
    bool deleted = false;
};

// Fills column 0 from the start row and returns the number of rows used, which callers compare
// with column 1 to find the end of the block. The result is 0 when there is neither a number nor a
// status to show.
int CDlgDirSel::WriteArticleNumberLines(CExtListCtrl* list, int start, const SArticleNumber& a)
{
    CDescriptionColumn column(list, start, 0);
    const quint32 colour = a.red ? kRed : kBlack;
    const auto styled = [&](int row, bool bold) {
        list->SetItemBold(row, 0, bold);
        list->SetItemColor(row, 0, colour, 0xFF0000);
    };
    if (a.setCase) {
        const int row = column.Add(QStringLiteral("-"));
        if (a.styledDash)
            styled(row, true);
    } else {
        // With local numbers switched off, local stays empty and the tests below leave only the
        // maker's number.
        const bool lan = AppServices().IsLocalArtNumUsed();
        const QString local = lan ? GetLocArtNumTab().GetLocalArtNum(a.number) : QString();
        // This may hold the bare prefix when no local number was found, which is why the
        // conditions below test local and not localText.
        const QString localText = (QORApp ? QORApp->GetLocPrefix() : QString()) + local;
        // The maker's number is hidden only if a local one replaces it; an article without a local
        // number keeps its maker's number even with the hide option on.
        const bool hideMaker = lan && QORApp && QORApp->IsHideKelArt() && !local.isEmpty();
        bool makerWritten = false;
        if (!hideMaker && !a.number.isEmpty()) {
            // Only a product's number is split. "A&B" with local text "L" gives the rows A, B and
            // L; the same number on another kind of article stays in one row.
            QStringList parts = a.product ? a.number.split(u'&') : QStringList(a.number);
            if (a.product && !local.isEmpty())
                parts.append(localText.trimmed());
            // Bold marks the first row of the block only; the other parts keep the colour but not
            // the weight.
            for (qsizetype i = 0; i < parts.size(); ++i)
                styled(column.Add(parts[i]), i == 0);
            makerWritten = true;
        }
        // A product whose maker's parts were written already has the local text as its last part,
        // so a second row would repeat it. Without a maker's row the local one leads the block and
        // takes the bold.
        if (!local.isEmpty() && !(a.product && makerWritten))
            styled(column.Add(localText.trimmed()), !makerWritten);
    }
    // Deleted wins over not available when both apply. This row comes last, also after a dash.
    if (a.statusRow && a.red)
        styled(column.Add(DirSelText(a.deleted ? kIdsDeleted : kIdsNotAvailable)), true);
    return column.Count();
}

// Row is the first one after the longer column. With start 10, three number rows and two text rows
// it is 13, leaving 10 to 12 for the block.
void CDlgDirSel::EndBlock(CExtListCtrl* list, int row)
{
    // The usual case, since blocks are written at the end of the list: the empty row is appended.
    if (row >= list->topLevelItemCount()) {
        list->AddItemText(QString(), 0);
        return;
    }
    // A row already stands at this index, so the separator is inserted before it and pushes it
    // down. The list takes ownership of the item.
    auto* item = new QTreeWidgetItem(QStringList{QString(), QString()});
    list->insertTopLevelItem(row, item);
}

void CDlgDirSel::WriteAccessoryRows(CDB_Accessory* accessory, CExtListCtrl* list)
{
    if (!accessory || !list)
        return;
    const int start = list->topLevelItemCount();
    SArticleNumber a;
    a.number = accessory->GetReference();
    // Only an accessory attached to its product loses its number in a set category; one that is
    // not attached still shows its own.
    a.setCase = IsSetCategory() && accessory->IsAttached();
    a.red = IsUnavailableOrDeleted(accessory);
    a.deleted = accessory->IsDeleted();
    const int numbers = WriteArticleNumberLines(list, start, a);
    CDescriptionColumn text(list, start, 1);
    // Name and description each take a row even when empty, so column 1 is two rows long here.
    text.Add(accessory->GetName());
    text.Add(accessory->GetDescription());
    EndBlock(list, start + std::max({2, numbers, text.Count()}));
}

void CDlgDirSel::WriteAdapterRows(CDB_Accessory* adapter, CExtListCtrl* list)
{
    if (!adapter || !list)
        return;
    const int start = list->topLevelItemCount();
    SArticleNumber a;
    a.number = adapter->GetReference();
    // No set article holds the adapter: the order list charges it on its own line, even in a
    // set category, so its number shows here too.
    a.setCase = false;
    // An unavailable or deleted adapter is marked by the red number alone, without a status text.
    a.statusRow = false;
    a.red = IsUnavailableOrDeleted(adapter);
    a.deleted = adapter->IsDeleted();
    const int numbers = WriteArticleNumberLines(list, start, a);
    CDescriptionColumn text(list, start, 1);
    text.Add(adapter->GetName());
    text.Add(adapter->GetDescription());
    EndBlock(list, start + std::max({2, numbers, text.Count()}));
}

// The set the checked articles form with the product, written as a block of its own before
// the product's; only in the selection list.
bool CDlgDirSel::WriteSetBlock(CDB_Product* product, CExtListCtrl* list)
{
    // Stays null unless the category, the checked partner and the set table all yield a match;
    // then no row is written and the function returns false.
    CDB_Set* set = nullptr;
    // Gives the article behind a checked tree item, or null for an item without data or of another
    // kind. The kind has to be tested first because the static casts rely on it.
    const auto checked = [](QTreeWidgetItem* item) -> CData* {
        CTreeItemData* data = ItemData(item);
        if (!data)
            return nullptr;
        if (data->GetKind() == kActuator)
            return static_cast<CTreeItemActuator*>(data)->GetActuator();
        if (data->GetKind() == kProduct)
            return static_cast<CTreeItemProduct*>(data)->GetProduct();
        return nullptr;
    };
    // The pairing depends on the product's class: a control valve is looked up with the checked
    // actuator in its own set table, a differential pressure controller with the checked partner
    // in the database's table. The product's id goes first in both lookups.
    if (auto* valve = dynamic_cast<CDB_ControlValve*>(product); valve && m_bCvSetCategory) {
        CData* actuator = checked(m_hCheckedActuator);
        if (actuator && valve->GetActrSetTab())
            set = valve->GetActrSetTab()->FindSet(valve->GetID(), actuator->GetID());
    } else if (dynamic_cast<CDB_DpController*>(product) && m_bDpCSetCategory) {
        CData* partner = checked(m_hCheckedPartner);
        auto* sets = dynamic_cast<CTableSet*>(DirSelTable(m_pTADB, QStringLiteral("DPCMVSET_TAB")));
        if (partner && sets)
            set = sets->FindSet(product->GetID(), partner->GetID());
    }
    if (!set)
        return false;
    // setCase stays false here, so the set shows its real number while the product and actuator
    // blocks show a dash in a set category.
    const int start = list->topLevelItemCount();
    SArticleNumber a;
    a.number = set->GetReference();
    a.red = IsUnavailableOrDeleted(set);
    a.deleted = set->IsDeleted();
    const int numbers = WriteArticleNumberLines(list, start, a);
    CDescriptionColumn text(list, start, 1);
    text.Add(set->GetNameCopy());
    text.Add(DirSelText(kIdsSet));
    EndBlock(list, start + std::max(numbers, text.Count()));
    return true;
}

void CDlgDirSel::WriteProductRows(CDB_Product* product, CExtListCtrl* list)
{
    if (!product || !list)
        return;
    // Has to run before the start row is read, because the set block adds rows to the same list.
    if (list == m_pSelectionList)
        WriteSetBlock(product, list);
    const int start = list->topLevelItemCount();
    SArticleNumber a;
    a.red = IsUnavailableOrDeleted(product);
    a.deleted = product->IsDeleted();
    // The red flag is also an argument of the number lookup, so it must be set before this line.
    a.number = product->GetArtNum(a.red);
    a.product = true;
    // In a set category the product shows a plain dash with no colour and no status row; otherwise
    // it shows its number parts and, if red, the status.
    a.setCase = IsSetCategory();
    a.styledDash = false;
    a.statusRow = !IsSetCategory();
    const int numbers = WriteArticleNumberLines(list, start, a);
    const int texts = WriteProductCharacteristics(product, list, start);
    EndBlock(list, start + std::max(numbers, texts));
}

// Column 1 of a product: name, then the lines of its class.
int CDlgDirSel::WriteProductCharacteristics(CDB_Product* product, CExtListCtrl* list, int start)
{
    // Returns the rows used in column 1. The class tests up to the air vent and separator lines
    // are independent and can add up; the chain after them takes one branch only.
    CDescriptionColumn text(list, start, 1);
    text.Add(product->GetName());
    if (auto* trv = dynamic_cast<CDB_ThermostaticValve*>(product); trv && !trv->GetDescription().isEmpty())
        text.Add(trv->GetDescription());
    if (auto* cv = dynamic_cast<CDB_ControlValve*>(product)) {
        // The coefficient row asks for the class by name on top of the cast, while the two rows
        // below need only the cast and a value above zero.
        if (product->IsClass(QLatin1String("CDB_ControlValve"))) {
            text.Add(DirSelValveCoefficientLabel() + QStringLiteral(" : ") + Phys(PHYS_VALVCOEFF, cv->GetKvs(), false));
        }
        if (cv->GetRangeability() > 0)
            text.Add(Labelled(kIdsRangeability, cv->GetRangeabilityStr()));
        // The rate is stored as a fraction of the coefficient and scaled by 100 for display: 0.001
        // reaches the formatter as 0.1, followed by the "of" text.
        if (cv->GetLeakageRate() > 0)
            text.Add(Labelled(kIdsLeakage, Phys(PHYS_VALVCOEFF, cv->GetLeakageRate() * 100.0, false) + u' ' + DirSelText(kIdsOfKvs)));
    }
    if (auto* vent = dynamic_cast<CDB_AirVent*>(product))
        text.Add(Labelled(kIdsDpp, Phys(PHYS_DIFFPRESS, vent->Dpp, true)));
    if (dynamic_cast<CDB_AirVent*>(product) || dynamic_cast<CDB_Separator*>(product))
        text.Add(Labelled(kIdsFamily, product->GetFamily()));
    if (auto* kel = dynamic_cast<CDB_KelProduct*>(product)) {
        text.Add(Labelled(kIdsBodyMaterial, kel->GetBodyMaterial()));
        QString connection = kel->GetConnect();
        // For this connection table the size is added behind an arrow, so connection "X" with size
        // "Y" reads "X -> Y".
        if (kel->GetConnTabID() == QLatin1String("COMPONENT_TAB"))
            connection += QStringLiteral(" -> ") + kel->GetSize();
        text.Add(Labelled(kIdsConnection, connection));
        text.Add(Labelled(kIdsVersion, kel->GetVersion()));
        text.Add(Labelled(kIdsPN, kel->GetPN()));
        if (auto* dpc = dynamic_cast<CDB_DpController*>(product))
            text.Add(Labelled(kIdsDplRange, dpc->FormatDplRange(true)));
    } else if (auto* vessel = dynamic_cast<CDB_Vessel*>(product)) {
        text.Add(Filled(kIdsMaxPressure, Phys(PHYS_PRESSURE, vessel->GetPmax(), true)));
        text.Add(Filled(kIdsNominalVolume, Phys(PHYS_VOLUME, vessel->GetNominalVolume(), true)));
        // A factory pressure of zero counts as not given and leaves the row out.
        if (vessel->GetFactoryP0() > 0)
            text.Add(Filled(kIdsFactoryP0, Phys(PHYS_PRESSURE, vessel->GetFactoryP0(), true)));
        text.Add(Filled(kIdsHeight, Phys(PHYS_LENGTH, vessel->GetHeight(), true)));
        text.Add(Filled(kIdsDiameter, Phys(PHYS_LENGTH, vessel->GetDiameter(), true)));
        text.Add(Filled(kIdsWeight, Phys(PHYS_MASS, vessel->GetWeight(), true)));
    } else if (auto* unit = dynamic_cast<CDB_Dromel*>(product)) {
        text.Add(Filled(kIdsPS, Phys(PHYS_PRESSURE, unit->GetPmax(), true)));
        text.Add(Filled(kIdsSupplyVoltage, unit->GetPowerSupplyStr()));
        text.Add(Filled(kIdsPower, Phys(PHYS_POWER, unit->GetPower(), true)));
        text.Add(Filled(kIdsEnclosure, unit->GetIPxx()));
        if (unit->GetSoundPressureLevel() > 0)
            text.Add(Filled(kIdsSPL, QString(FormatDouble(unit->GetSoundPressureLevel(), 1, 0, false))));
        QString size;
        // Only the depth carries the unit, so it appears once at the end. Three formatted values
        // are alive in this one call, which works because Phys returns copies.
        FormatStringById3(size, kIdsSizeHWD, Phys(PHYS_LENGTH, unit->GetHeight(), false), Phys(PHYS_LENGTH, unit->GetWidth(), false),
                          Phys(PHYS_LENGTH, unit->GetDepth(), true));
        text.Add(size);
        text.Add(Filled(kIdsWeight, Phys(PHYS_MASS, unit->GetWeight(), true)));
    }
    // Written for products of every class, as the last row.
    text.Add(Filled(kIdsTempRange, product->GetTempRange(true)));
    return text.Count();
}

void CDlgDirSel::WriteActuatorRows(CDB_Actuator* actuator, CExtListCtrl* list)
{
    if (!actuator || !list)
        return;
    const int start = list->topLevelItemCount();
    SArticleNumber a;
    a.number = actuator->GetReference();
    // Unlike a product, an actuator in a set category keeps the bold, coloured dash and still gets
    // a status row when it is unavailable or deleted.
    a.setCase = IsSetCategory();
    a.red = IsUnavailableOrDeleted(actuator);
    a.deleted = actuator->IsDeleted();
    const int numbers = WriteArticleNumberLines(list, start, a);
    const int texts = WriteActuatorCharacteristics(actuator, list, start);
    EndBlock(list, start + std::max(numbers, texts));
}

// Column 1 of an actuator: name, description, what it does on the checked valve (or on its
// own), then the lines of its class.
int CDlgDirSel::WriteActuatorCharacteristics(CDB_Actuator* actuator, CExtListCtrl* list, int start)
{
    CDescriptionColumn text(list, start, 1);
    text.Add(actuator->GetName());
    if (!actuator->GetDescription().isEmpty())
        text.Add(actuator->GetDescription());
    auto* electric = dynamic_cast<CDB_ElectroActuator*>(actuator);
    // The text depends on what is checked in the tree at the time of the call, so the same
    // actuator can give different rows after another product is checked.
    CTreeItemData* checked = ItemData(m_hCheckedProduct);
    CDB_Product* product = checked && checked->GetKind() == kProduct ? static_cast<CTreeItemProduct*>(checked)->GetProduct() : nullptr;
    // With a checked product that is not a control valve, neither the close-off and actuating time
    // rows nor the maximum force or torque row is written.
    if (product) {
        if (auto* valve = dynamic_cast<CDB_ControlValve*>(product)) {
            auto* closeOff = dynamic_cast<CDB_CloseOffChar*>(valve->GetCloseOffCharIDPtr().MP);
            // The value -1 stands for no usable close-off characteristic and fails the test below,
            // so the row is left out.
            const double dp = closeOff && closeOff->GetFirstInt() == 0 ? closeOff->GetCloseOffDp(actuator->GetMaxForceTorque(0)) : -1.0;
            if (dp > 0)
                text.Add(Labelled(kIdsCloseOffDp, Phys(PHYS_DIFFPRESS, dp, true)));
            // The checked valve's stroke goes into the time here; without a checked product 0 is
            // passed instead.
            if (electric)
                text.Add(Labelled(kIdsActuatingTime, electric->GetActuatingTimesStr(valve->GetStroke(), true)));
        }
    } else {
        // Opening type 0 is labelled as a force, other types as a torque.
        if (actuator->GetMaxForceTorque(0) > 0)
            text.Add(Labelled(actuator->GetOpeningType() == 0 ? kIdsMaxForce : kIdsMaxTorque, actuator->GetMaxForceTorqueStr(0, true)));
        if (electric)
            text.Add(Labelled(kIdsActuatingTime, electric->GetActuatingTimesStr(0, true)));
    }
    // A missing value shows as a hyphen after the label.
    const auto orDash = [](int label, const QString& value) {
        return value.isEmpty() ? DirSelText(label) + QStringLiteral(" :    -") : Labelled(label, value);
    };
    if (electric) {
        QString ip = electric->GetIPxxAuto();
        // A second enclosure rating follows the first in brackets, as in "A(B)".
        if (!electric->GetSecondIPxx().isEmpty())
            ip += u'(' + electric->GetSecondIPxx() + u')';
        text.Add(Labelled(kIdsIP, ip));
        text.Add(Labelled(kIdsPowerSupply, electric->GetPowerSupplyStr()));
        text.Add(Labelled(kIdsInputSignal, electric->GetSignalsStr(true)));
        // The signal text is asked for only when there is an output signal; otherwise the empty
        // string makes orDash write the hyphen.
        text.Add(orDash(kIdsOutputSignal, electric->GetOutputSignalCount() > 0 ? electric->GetSignalsStr(false) : QString()));
        text.Add(orDash(kIdsFailSafe, CDB_ElectroActuator::GetFailSafeStr(electric->GetFailSafe(), false)));
    }
    if (auto* head = dynamic_cast<CDB_ThermostaticActuator*>(actuator)) {
        // Both limits must be above zero for the row to appear. The unit stands on the upper one
        // only, giving the form "[min-max unit]".
        if (head->GetMinSetting() > 0 && head->GetMaxSetting() > 0)
            text.Add(QString::asprintf("%s: [%s-%s]", qUtf8Printable(DirSelText(kIdsSettingRange)),
                                       qUtf8Printable(Phys(PHYS_TEMP, head->GetMinSetting(), false)),
                                       qUtf8Printable(Phys(PHYS_TEMP, head->GetMaxSetting(), true))));
        // Here and in the two rows below, zero means not given and drops the row, whereas the
        // electric rows above show a hyphen for a missing output signal or fail-safe text.
        if (head->GetCapillaryLength() > 0)
            text.Add(DirSelText(kIdsCapillary) + QStringLiteral(": ") + Phys(PHYS_LENGTH, head->GetCapillaryLength(), true));
        if (head->GetHysteresis() > 0)
            text.Add(DirSelText(kIdsHysteresis) + QStringLiteral(": ") + Phys(PHYS_DIFFTEMP, head->GetHysteresis(), true));
        if (head->GetFrostProtection() > 0)
            text.Add(DirSelText(kIdsFrost) + QStringLiteral(": ") + Phys(PHYS_TEMP, head->GetFrostProtection(), true));
    }
    return text.Count();
}
