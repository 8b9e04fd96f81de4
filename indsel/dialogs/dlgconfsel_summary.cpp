// The summary of the confirmation: one-column rows per record kind, the picture, and the
// pre-filling of the complementary fields from the record.
#include "indsel/dialogs/dlgconfsel.h"

#include "app/quorraapp.h"
#include "catalogue/accessory.h"
#include "catalogue/characteristic.h"
#include "catalogue/actuator.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/dromel.h"
#include "catalogue/electroactuator.h"
#include "catalogue/hub.h"
#include "catalogue/multistring.h"
#include "catalogue/product.h"
#include "catalogue/productset.h"
#include "catalogue/refill.h"
#include "catalogue/separator.h"
#include "catalogue/valves.h"
#include "catalogue/vessel.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/units.h"
#include "dialogs/tools/dlginfosseldpc.h"
#include "dialogs/tools/toolfluid.h"
#include "indsel/pmweight.h"
#include "network/hub/hmhub.h"
#include "network/hub/hubpicture.h"
#include "pressure/model/pminputuser.h"
#include "project/dsactuator.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"
#include "project/sselctrl.h"
#include "project/sseldpc.h"
#include "project/sselpmaint.h"
#include "project/sselradset.h"
#include "ui/extlistctrl.h"
#include "ui/numedit.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTransform>

namespace confselrows {
// The values here are keys into the localized string table and are turned into text by ConfSelText
// or ConfSelArg. They carry no order or position of their own: where a text appears is decided by
// the method that uses it.
constexpr int kDescription = 22844;
constexpr int kHubTitle = 22634;
constexpr int kBodyMaterial = 22060;
constexpr int kConnection = 22065;
constexpr int kVersion = 22068;
// This label is followed by a single space and the value, without the " : " of AddLabelRow, so
// AddProductDetailRows builds that row itself. The quantity label is used in the same way.
constexpr int kPN = 22845;
constexpr int kActuatorTitle = 22847;
constexpr int kCloseOffDp = 22317;
constexpr int kActuatingTime = 22883;
constexpr int kMaxForce = 22080;
constexpr int kMaxTorque = 22307;
constexpr int kIP = 22366;
constexpr int kPowerSupply = 22389;
constexpr int kInputSignal = 22390;
constexpr int kOutputSignal = 22392;
constexpr int kFailSafe = 23673;
constexpr int kSettingRange = 23431;
constexpr int kCapilLength = 23432;
constexpr int kHysteresis = 23433;
constexpr int kFrostProtection = 23434;
// The next four are titles of a valve sold as a set with its actuator. FillCtrlValveSummary picks
// one by the valve's Cv table type, not by m_iKind.
constexpr int kSetCv = 22877;
constexpr int kSetBCv = 23689;
constexpr int kSetPICv = 23690;
constexpr int kSetDpCBCv = 24645;
constexpr int kRangeability = 22889;
constexpr int kLeakage = 22880;
constexpr int kPercentOfKvs = 22881;
constexpr int kKvs = 22079;
// Stands in for kKvs on a control valve and for kInsertKvs on a radiator insert when ConfSelKvUnit
// says the user's coefficient unit is not the first one.
constexpr int kCv = 21713;
constexpr int kCvAccessories = 22846;
constexpr int kFc = 23003;
constexpr int kPICvAccessories = 23005;
constexpr int kBCvTitle = 23385;
constexpr int kBCvAccessories = 23384;
constexpr int kDpCBCvTitle = 24647;
constexpr int kDpCBCvAccessories = 24646;
constexpr int kAdapter = 23683;
constexpr int kActuatorAccessories = 22848;
constexpr int kSetAccessories = 23684;
constexpr int kSvAccessories = 24683;
constexpr int kAccessoryTitle = 22884;
constexpr int kValveAccessories = 23398;
constexpr int kDpCMvSet = 23675;
constexpr int kDpCAccessories = 23401;
constexpr int kDpp = 23954;
constexpr int kAirVentAccessories = 23951;
constexpr int kSeparatorAccessories = 23953;
constexpr int kTrvAccessories = 23435;
constexpr int kThermostaticValve = 21955;
constexpr int kOtherInsert = 23445;
constexpr int kInsertKvs = 21680;
constexpr int kReturnValve = 21956;
constexpr int kRvAccessories = 23436;
constexpr int kStations = 22635;
constexpr int kTotalFlow = 22636;
constexpr int kSupplyLeft = 22637;
constexpr int kSupplyRight = 22638;
constexpr int kHubDpC = 22641;
constexpr int kHubMv = 22687;
constexpr int kHubConnection = 22688;
constexpr int kStationConnection = 22689;
constexpr int kQuantity = 21732;
constexpr int kOrvato = 24213;
constexpr int kMembraneVessel = 24347;
constexpr int kPrimaryVessel = 24215;
constexpr int kSecondaryVessel = 24216;
constexpr int kIntermediateVessel = 24189;
constexpr int kLindoroVessel = 24348;
// Title for a vessel's role rather than its type: AddVesselRows uses it whenever its buffer
// argument is set, whatever title the vessel type would have given, kLindoroVessel included.
constexpr int kBufferVessel = 24353;
constexpr int kNominalVolume = 24200;
constexpr int kMaxPressure = 24201;
constexpr int kTempRange = 24202;
constexpr int kVesselWeight = 24397;
constexpr int kMaxWeight = 24398;
constexpr int kVesselAccessories = 24243;
constexpr int kPrimaryAccessories = 24331;
constexpr int kLindoroAccessories = 24355;
constexpr int kIntermediateAccessories = 24188;
constexpr int kSecondaryAccessories = 24359;
constexpr int kCommonAccessories = 24354;
constexpr int kDravano = 24214;
constexpr int kMeltiro = 24219;
constexpr int kUnitPS = 24207;
constexpr int kUnitPower = 24208;
constexpr int kSupplyVoltage = 24209;
constexpr int kDravanoAccessories = 24217;
constexpr int kMeltiroAccessories = 24218;
constexpr int kBrumo = 24323;
constexpr int kBrumoAccessories = 24357;
constexpr int kSkelo = 24324;
constexpr int kSkeloAccessories = 24358;
constexpr int kRefill = 24589;
constexpr int kRefillFunctions = 24591;
constexpr int kRefillCapacity = 24592;
constexpr int kRefillHeight = 24590;
constexpr int kRefillWeight = 24593;
constexpr int kRefillAccessories = 24594;
} // namespace confselrows

namespace {

QString ConfSelText(int id) { return AppServices().LoadLocalizedString(id); }

// For texts that hold a "%1" placeholder, which takes arg. Texts without a placeholder go through
// ConfSelText, and values that merely follow a label go through AddLabelRow.
QString ConfSelArg(int id, const QString& arg)
{
    QString out;
    FormatStringById1(out, id, arg);
    return out;
}

// The user's valve-coefficient unit is the first one (Kv).
bool ConfSelKvUnit() { return GetUnitDB() && GetUnitDB()->GetDefaultUnitIndex(PHYS_VALVCOEFF) == 0; }

// Copies of the shared result string of the formatters.
QString ConfSelPhys(int quantity, double value, bool withUnit = true)
{
    // The copy lets one expression hold several formatted values at once. The setting range in
    // AddActuatorRows needs this: it formats the minimum and the maximum as arguments of the same
    // call.
    return QString(FormatPhysValue(quantity, value, withUnit));
}

} // namespace

// Appends one row to the single column and returns its index. The other row builders pass that
// index on as "the last row written", so a block can tell whether anything stands above it and
// where the list ends.
int CDlgConfSel::AddRow(const QString& text, bool bold)
{
    const int row = m_pList->AddItemText(text, 0);
    if (bold)
        m_pList->SetItemBold(row, 0, true);
    return row;
}

// Writes label, separator and value in one cell, because the list has a single column. An empty
// value still gives a row with the label and separator, which keeps the blocks of different
// products alike.
int CDlgConfSel::AddLabelRow(int labelId, const QString& value, const QString& separator)
{
    return AddRow(ConfSelText(labelId) + separator + value);
}

// Works on the record's information, not on the remark field, so it has to run before
// ReadSelectedInfos, which copies the information into the fields. A remark already stored wins
// and nothing is changed. Comments "A", "" and "B" give "A\r\nB"; when all are empty the remark
// stays empty.
void CDlgConfSel::DefaultRemark(CSelectedInfos* infos, const QStringList& comments)
{
    if (!infos || !infos->GetRemark().isEmpty())
        return;
    QStringList present;
    for (const QString& c : comments)
        if (!c.isEmpty())
            present.append(c);
    if (!present.isEmpty())
        infos->SetRemark(present.join(QStringLiteral("\r\n")));
}

// Sizes the column to the texts present at the time of the call, so the fill methods that use it
// call it after their last row.
void CDlgConfSel::FitColumn() { m_pList->AutoFitColumn(0); }

// ---- FillSummary --------------------------------------------------------------------------

void CDlgConfSel::FillSummary()
{
    // Everything from an earlier fill is dropped first: rows, styles, the kept picture and the
    // frame's content. The rows come next, through FillKindRows, which also fills the edit fields,
    // and the picture last. Since m_Picture starts null, a picture method that gives up early
    // leaves an empty frame and GetPicture returns a null image.
    m_pList->HideSelection(true);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->clear();
    m_pList->ClearStyles();
    m_Picture = QImage();
    m_pPictureFrame->clear();
    m_pList->setColumnCount(1);
    QString title = ConfSelText(confselrows::kDescription);
    if (m_iKind == kHub && m_pHub)
        title = ConfSelArg(confselrows::kHubTitle, m_pHub->GetHMName());
    m_pList->setHeaderLabels({title});
    // A first width that nearly fills the visible area, held at zero or more in case the viewport
    // is narrower than 4 pixels. Most fill methods replace it through FitColumn once the texts are
    // known.
    m_pList->setColumnWidth(0, std::max(0, m_pList->viewport()->width() - 4));
    FillKindRows();
    // A Dp-controller selection tries its installation scheme first. When SetDpCSchemePicture
    // returns false the chain goes on to the last branch, and the controller's catalogue picture
    // is used instead. An actuator gets no picture because its fill method hides the frame.
    if (m_iKind == kHub)
        SetHubPicture();
    else if (m_iKind == kSSelDpC && SetDpCSchemePicture())
        return;
    else if (m_iKind != kActuator)
        SetProductPicture(MainProduct());
}

// Picks the fill method for the attached record. Apart from the hub, whose method tests its
// pointer, the cases use their slot without a test, so m_iKind must name a slot that holds a
// record. With kNone no row is written and no field is touched.
void CDlgConfSel::FillKindRows()
{
    switch (m_iKind) {
    case kAccessory: FillAccessorySummary(); break;
    case kActuator: FillActuatorSummary(); break;
    case kSSelBv: FillValveSummary(m_pSSelBv, confselrows::kValveAccessories); break;
    case kSSelSv: FillValveSummary(m_pSSelSv, confselrows::kSvAccessories); break;
    case kSSelDpC: FillDpCSummary(); break;
    case kSSelCv: FillCtrlValveSummary(m_pSSelCv->GetpSelInfos(), m_pSSelCv); break;
    case kSSelBCv: FillCtrlValveSummary(m_pSSelBCv->GetpSelInfos(), m_pSSelBCv); break;
    case kSSelPICv: FillCtrlValveSummary(m_pSSelPICv->GetpSelInfos(), m_pSSelPICv); break;
    case kSSelDpCBCV: FillCtrlValveSummary(m_pSSelDpCBCV->GetpSelInfos(), m_pSSelDpCBCV); break;
    case kSSelRadSet: FillRadSetSummary(m_pSSelRadSet->GetpSelInfos(), m_pSSelRadSet); break;
    case kSSelAirVentSeparator:
        FillAirVentSeparatorSummary(m_pSSelAirVentSeparator->GetpSelInfos(), m_pSSelAirVentSeparator);
        break;
    case kSSelPMaint: FillPMaintSummary(m_pSSelPMaint->GetpSelInfos(), m_pSSelPMaint); break;
    case kHub: FillHubSummary(); break;
    default: break;
    }
}

// ---- Row builders -------------------------------------------------------------------------

int CDlgConfSel::AddProductBlock(const QString& title, const CDB_Product* product, int accessoryTitleId,
                                 CAccessoryList& list)
{
    // Title and name come first, then the detail rows, whose last index feeds the accessory block.
    // The category -1 is passed where accessories are listed together; a control-valve record,
    // which splits its list into categories 0, 1 and 2, calls AddAccessoryRows directly.
    AddRow(title, true);
    AddRow(product->GetName());
    return AddAccessoryRows(AddProductDetailRows(product), accessoryTitleId, list, -1, true);
}

// Writes four rows for any product: material, connection, version and PN. A product that is not a
// CDB_KelProduct has no material or connection to give, yet both labels are still written with an
// empty value. The index of the PN row is returned.
int CDlgConfSel::AddProductDetailRows(const CDB_Product* product)
{
    using namespace confselrows;
    QString connection;
    if (auto* kel = dynamic_cast<const CDB_KelProduct*>(product)) {
        AddLabelRow(kBodyMaterial, kel->GetBodyMaterial());
        connection = kel->GetConnect();
        // For a connection described in the component table the size is added behind an arrow, so
        // a connection "X" of size "Y" reads "X -> Y". Other connections are shown as they are.
        if (kel->GetConnTabID() == QLatin1String("COMPONENT_TAB"))
            connection += QStringLiteral(" -> ") + kel->GetSize();
    } else {
        AddLabelRow(kBodyMaterial, QString());
    }
    AddLabelRow(kConnection, connection);
    AddLabelRow(kVersion, product->GetVersion());
    return AddRow(ConfSelText(kPN) + u' ' + product->GetPN());
}

// Appends a titled list of accessories below the row given. With nothing in the category it adds
// neither blank row nor title and hands the same row back, so callers can chain calls without
// testing first. blankFirst is false only where the block may open the list.
int CDlgConfSel::AddAccessoryRows(int row, int titleId, CAccessoryList& list, int category, bool blankFirst)
{
    if (list.GetCount(category) == 0)
        return row;
    if (blankFirst)
        AddRow(QString());
    row = AddRow(ConfSelText(titleId), true);
    // GetNext takes no position, so the place reached is kept in the list itself. The loop body
    // must therefore not walk the same list. The walk ends at a null pointer, and an entry that is
    // not an accessory also ends it.
    for (CAccessoryList::AccessoryItem item = list.GetFirst(category); item.IDPtr.MP; item = list.GetNext(category)) {
        auto* accessory = dynamic_cast<CDB_Accessory*>(item.IDPtr.MP);
        if (!accessory)
            break;
        // An accessory used in pairs keeps one row and gets "2x " in front of its name.
        // AddCtrlActuatorAccessoryRows writes pairs differently.
        row = AddRow((item.ByPair ? QStringLiteral("2x ") : QString()) + accessory->GetName() + QStringLiteral(" : ")
                     + accessory->GetDescription());
    }
    return row;
}

// Describes an actuator in one of three ways, depending on valve. With a control valve it gives
// the close-off pressure and the time for that valve's stroke. With null, the stand-alone case, it
// gives the force or torque and a time without a stroke. With any other product both parts are
// left out. The electric and thermostatic parts follow in each case.
int CDlgConfSel::AddActuatorRows(const CDB_Actuator* actuator, const CDB_Product* valve)
{
    using namespace confselrows;
    AddRow(ConfSelText(kActuatorTitle), true);
    int row = AddRow(actuator->GetName());
    auto* electric = dynamic_cast<const CDB_ElectroActuator*>(actuator);
    if (auto* cv = dynamic_cast<const CDB_ControlValve*>(valve)) {
        if (auto* closeOff = dynamic_cast<CDB_CloseOffChar*>(cv->GetCloseOffCharIDPtr().MP);
            closeOff && closeOff->GetSecondInt() == 0) {
            // The close-off pressure is looked up from the actuator's force or torque on the
            // valve's curve. A result of zero or less means there is nothing to show, so the row
            // is dropped instead of printing a zero.
            const double dp = closeOff->GetCloseOffDp(actuator->GetMaxForceTorque(0));
            if (dp > 0)
                row = AddLabelRow(kCloseOffDp, ConfSelPhys(PHYS_DIFFPRESS, dp));
        }
        // The actuating time depends on how far the stem travels, so the valve's stroke is passed.
        // The branch for an actuator alone has no stroke and passes -1.0.
        if (electric)
            row = AddLabelRow(kActuatingTime, electric->GetActuatingTimesStr(cv->GetStroke(), true));
    } else if (!valve) {
        // The opening type only chooses the label: type 0 is worded as a force, any other as a
        // torque. The number comes from the same value in both cases.
        if (actuator->GetMaxForceTorque(0) > 0)
            row = AddLabelRow(
                actuator->GetOpeningType() == 0 ? kMaxForce : kMaxTorque, actuator->GetMaxForceTorqueStr(0, true));
        if (electric)
            row = AddLabelRow(kActuatingTime, electric->GetActuatingTimesStr(-1.0, true));
    }
    // These rows are written for every electric actuator, even when a value is missing, so that
    // two actuators can be compared line by line. The thermostatic rows further down are instead
    // left out when they have no value.
    if (electric) {
        QString ip = electric->GetIPxxAuto();
        // A second protection class is put in brackets right after the first, so "IP54" with a
        // second "IP65" gives "IP54(IP65)".
        if (!electric->GetSecondIPxx().isEmpty())
            ip += u'(' + electric->GetSecondIPxx() + u')';
        AddLabelRow(kIP, ip);
        AddLabelRow(kPowerSupply, electric->GetPowerSupplyStr());
        AddLabelRow(kInputSignal, electric->GetSignalsStr(true));
        // An actuator without output signals gives an empty text. That and a lone "-" from the
        // catalogue lead to the same dash row, so the user sees one form for "none".
        const QString outputs = electric->GetOutputSignalCount() > 0 ? electric->GetSignalsStr(false) : QString();
        row = outputs.isEmpty() || outputs == QLatin1String("-")
            ? AddRow(ConfSelText(kOutputSignal) + QStringLiteral(" :    -"))
            : AddLabelRow(kOutputSignal, outputs);
        const QString failSafe = CDB_ElectroActuator::GetFailSafeStr(electric->GetFailSafe(), true);
        row = failSafe.isEmpty() ? AddRow(ConfSelText(kFailSafe) + QStringLiteral(" :    -"))
                                 : AddLabelRow(kFailSafe, failSafe);
    }
    if (auto* head = dynamic_cast<const CDB_ThermostaticActuator*>(actuator)) {
        // Both limits must be above zero for the range to appear. The unit is printed once, after
        // the upper limit: limits of 6 and 28 in degrees Celsius read like "[6-28 °C]". The texts
        // are filled in by one arg call, so a percent sign inside one of them is not taken for a
        // placeholder.
        if (head->GetMinSetting() > 0 && head->GetMaxSetting() > 0)
            row = AddRow(QStringLiteral("%1: [%2-%3]")
                             .arg(ConfSelText(kSettingRange), ConfSelPhys(PHYS_TEMP, head->GetMinSetting(), false),
                                  ConfSelPhys(PHYS_TEMP, head->GetMaxSetting())));
        if (head->GetCapillaryLength() > 0)
            row = AddLabelRow(kCapilLength, ConfSelPhys(PHYS_LENGTH, head->GetCapillaryLength()), QStringLiteral(": "));
        if (head->GetHysteresis() > 0)
            row = AddLabelRow(kHysteresis, ConfSelPhys(PHYS_DIFFTEMP, head->GetHysteresis()), QStringLiteral(": "));
        if (head->GetFrostProtection() > 0)
            row = AddLabelRow(
                kFrostProtection, ConfSelPhys(PHYS_TEMP, head->GetFrostProtection()), QStringLiteral(": "));
    }
    return row;
}

// ---- Kinds --------------------------------------------------------------------------------

void CDlgConfSel::FillAccessorySummary()
{
    if (auto* accessory = m_pAccessory->GetAccessory()) {
        AddRow(ConfSelText(confselrows::kAccessoryTitle), true);
        AddRow(accessory->GetName() + QStringLiteral(" : ") + accessory->GetDescription());
    }
    // No default remark is made for an accessory or an actuator: the fields show the stored
    // information as it is, even if the catalogue object itself is not found.
    ReadSelectedInfos(m_pAccessory->GetpSelInfos());
    FitColumn();
}

void CDlgConfSel::FillActuatorSummary()
{
    // No picture for an actuator: the list takes the frame's height.
    m_pList->setGeometry(m_pList->x(), m_pList->y(), m_pList->width(),
                         m_pPictureFrame->geometry().bottom() - m_pList->y() + 1);
    // FillSummary requests no picture for this kind, so the hidden frame has nothing to show and
    // the list can take its space.
    m_pPictureFrame->hide();
    if (CDB_Actuator* actuator = m_pActuator->GetActuator()) {
        AddActuatorRows(actuator, nullptr);
        if (!m_pActuator->GetAccessories().empty()) {
            AddRow(QString());
            AddRow(ConfSelText(confselrows::kActuatorAccessories), true);
            // The actuator record keeps its accessories in a plain container, not in a
            // CAccessoryList, which is why AddAccessoryRows cannot be used. The row text and the
            // "2x " for pairs follow the same form.
            for (const CDS_Actuator::AccessoryEntry& entry : m_pActuator->GetAccessories()) {
                auto* accessory = dynamic_cast<CDB_Accessory*>(entry.IDPtr.MP);
                if (!accessory)
                    break;
                AddRow((entry.ByPair ? QStringLiteral("2x ") : QString()) + accessory->GetName() + QStringLiteral(" : ")
                       + accessory->GetDescription());
            }
        }
    }
    ReadSelectedInfos(m_pActuator->GetpSelInfos());
    FitColumn();
}

void CDlgConfSel::FillValveSummary(CDS_SSel* record, int accessoryTitle)
{
    // Serves both balancing and shut-off valve selections, which differ only in the accessory
    // title. The default remark is set before the fields are read so that the product's comment
    // shows up in the remark field. Without a product the fields are still filled, but no row is
    // written.
    CSelectedInfos* infos = record->GetpSelInfos();
    CDB_Product* product = record->GetProduct();
    if (product)
        DefaultRemark(infos, {product->GetComment()});
    ReadSelectedInfos(infos);
    if (!product)
        return;
    AddProductBlock(product->GetType(), product, accessoryTitle, record->GetAccessoryList());
    FitColumn();
}

void CDlgConfSel::FillDpCSummary()
{
    using namespace confselrows;
    CSelectedInfos* infos = m_pSSelDpC->GetpSelInfos();
    auto* dpc = dynamic_cast<CDB_DpController*>(m_pSSelDpC->GetDpCIDPtr().MP);
    // Without its controller the selection is not described at all, not even its measuring valve.
    // The references, quantity and remark are still shown so they can be edited.
    if (!dpc) {
        ReadSelectedInfos(infos);
        return;
    }
    CDB_Product* valve = m_pSSelDpC->GetProduct();
    // The controller's comment comes first and the valve's second, each on its own line. A missing
    // valve gives an empty text, which DefaultRemark leaves out.
    DefaultRemark(infos, {dpc->GetComment(), valve ? valve->GetComment() : QString()});
    ReadSelectedInfos(infos);
    // A package opens with the name of the set, then a blank row, and its two parts are described
    // below just as if they had been chosen separately.
    if (m_pSSelDpC->IsSelectedAsAPackage())
        if (auto* set = dynamic_cast<CDB_Set*>(m_pSSelDpC->GetSetMvIDPtr().MP)) {
            AddRow(ConfSelText(kDpCMvSet), true);
            AddRow(set->GetNameCopy());
            AddRow(QString());
        }
    // The record holds two accessory lists: this one belongs to the controller, while
    // GetAccessoryList, used below, belongs to the measuring valve.
    AddProductBlock(dpc->GetType(), dpc, kDpCAccessories, m_pSSelDpC->GetDpCAccessoryList());
    if (valve) {
        AddRow(QString());
        AddProductBlock(valve->GetType(), valve, kValveAccessories, m_pSSelDpC->GetAccessoryList());
    }
    FitColumn();
}

void CDlgConfSel::FillCtrlValveSummary(CSelectedInfos* infos, CDS_SSelCtrl* record)
{
    using namespace confselrows;
    // Shared by the four control-valve kinds. Valve and actuator may each be missing: the rows are
    // skipped only when both are. The order is set name, valve with its accessories, adapters,
    // actuator with its accessories, accessories of the set, and finally the shut-off valve of a
    // kSSelDpCBCV record.
    auto* valve = dynamic_cast<CDB_ControlValve*>(record->GetProductIDPtr().MP);
    auto* actuator = dynamic_cast<CDB_Actuator*>(record->GetActuatorIDPtr().MP);
    if (valve)
        DefaultRemark(infos, {valve->GetComment()});
    ReadSelectedInfos(infos);
    if (!valve && !actuator)
        return;
    // Holds the index of the last row written, with 0 meaning that nothing has been written yet.
    // This works because every block here ends at row 1 or later. An actuator on its own therefore
    // starts at the top without a blank row, while one below a valve is set apart.
    int row = 0;
    if (record->IsSelectedAsAPackage())
        if (auto* set = dynamic_cast<CDB_Set*>(record->GetActrSetIDPtr().MP)) {
            int titleId = 0;
            // The title follows the valve's table type. With no valve, or with a type not listed,
            // titleId stays 0 and the title row is written without text, so the set's name still
            // stands on the second row.
            switch (valve ? valve->GetCvTableType() : -1) {
            case CDB_ControlValve::eCvTableCv: titleId = kSetCv; break;
            case CDB_ControlValve::eCvTableBCv: titleId = kSetBCv; break;
            case CDB_ControlValve::eCvTablePICv: titleId = kSetPICv; break;
            case CDB_ControlValve::eCvTableDpCBCv: titleId = kSetDpCBCv; break;
            default: break;
            }
            AddRow(titleId ? ConfSelText(titleId) : QString(), true);
            AddRow(set->GetNameCopy());
            row = AddRow(QString());
        }
    if (valve)
        row = AddCtrlValveRows(valve, record);
    // The record's one accessory list is divided by category: 0 is shown under the valve, 1 here
    // as adapters, and 2 under the set after the actuator.
    row = AddAccessoryRows(row, kAdapter, record->GetAccessoryList(), 1, row != 0);
    if (actuator) {
        if (row > 0)
            AddRow(QString());
        row = AddActuatorRows(actuator, valve);
        row = AddCtrlActuatorAccessoryRows(row, record->GetActrAccessoryList());
    }
    row = AddAccessoryRows(row, kSetAccessories, record->GetAccessoryList(), 2, true);
    // The shut-off valve belongs to this kind alone and cannot be reached through the CDS_SSelCtrl
    // base, so it is read from the dialog's own slot, which holds the same record.
    if (m_iKind == kSSelDpCBCV)
        if (auto* sv = dynamic_cast<CDB_ShutoffValve*>(m_pSSelDpCBCV->GetSVIDPtr().MP)) {
            AddRow(QString());
            AddProductBlock(sv->GetType(), sv, kSvAccessories, m_pSSelDpCBCV->GetSVAccessoryList());
        }
    FitColumn();
}

// Writes the valve's title and name and picks the accessory title by m_iKind. The last branch
// stands for kSSelDpCBCV, so a further control-valve kind would need a branch of its own.
// Rangeability, leakage and the accessories of category 0 are common to all.
int CDlgConfSel::AddCtrlValveRows(const CDB_ControlValve* valve, CDS_SSelCtrl* record)
{
    using namespace confselrows;
    int accessoryTitle = kCvAccessories;
    if (m_iKind == kSSelCv) {
        AddRow(valve->GetType(), true);
        AddRow(valve->GetName());
        AddLabelRow(ConfSelKvUnit() ? kKvs : kCv, ConfSelPhys(PHYS_VALVCOEFF, valve->GetKvs(), false));
    } else if (m_iKind == kSSelPICv) {
        AddRow(valve->GetType(), true);
        AddRow(valve->GetName());
        // A value of -1.0 marks a valve without this figure, and its row is left out.
        if (auto* picv = dynamic_cast<const CDB_PIControlValve*>(valve); picv && picv->GetFc() != -1.0)
            AddLabelRow(kFc, ConfSelPhys(PHYS_DIFFPRESS, picv->GetFc()));
        accessoryTitle = kPICvAccessories;
    } else if (m_iKind == kSSelBCv) {
        AddRow(ConfSelText(kBCvTitle), true);
        AddRow(valve->GetName());
        accessoryTitle = kBCvAccessories;
    } else {
        AddRow(ConfSelText(kDpCBCvTitle), true);
        AddRow(valve->GetName());
        accessoryTitle = kDpCBCvAccessories;
    }
    AddLabelRow(kRangeability, valve->GetRangeabilityStr());
    // The leakage is a ratio shown in percent in the valve-coefficient number format, never
    // converted to the user's unit.
    const UnitDesc& kv = GetUnitDB()->GetDefaultUnit(PHYS_VALVCOEFF);
    const QString leakage(
        FormatDouble(valve->GetLeakageRate() * 100.0, kv.GetSignificantDigits(), kv.GetMinDecimals(), true));
    // The rate is stored as a fraction: 0.0005 becomes 0.05, followed by the text for "percent of
    // Kvs".
    const int row = AddLabelRow(kLeakage, leakage + u' ' + ConfSelText(kPercentOfKvs));
    return AddAccessoryRows(row, accessoryTitle, record->GetAccessoryList(), 0, true);
}

int CDlgConfSel::AddCtrlActuatorAccessoryRows(int row, CAccessoryList& list)
{
    if (list.GetCount() == 0)
        return row;
    AddRow(QString());
    row = AddRow(ConfSelText(confselrows::kActuatorAccessories), true);
    // A pair is written as two rows here, not with the "2x " of the other accessory blocks.
    for (CAccessoryList::AccessoryItem item = list.GetFirst(); item.IDPtr.MP; item = list.GetNext()) {
        auto* accessory = dynamic_cast<CDB_Accessory*>(item.IDPtr.MP);
        if (!accessory)
            break;
        const QString text = accessory->GetName() + QStringLiteral(" : ") + accessory->GetDescription();
        row = AddRow(text);
        if (item.ByPair)
            row = AddRow(text);
    }
    return row;
}

void CDlgConfSel::FillRadSetSummary(CSelectedInfos* infos, CDS_SSelRadSet* record)
{
    using namespace confselrows;
    // The supply reference is tried as two valve classes and the return valve as a third. What is
    // written depends on the supply valve: when there is one it is described with its head,
    // otherwise only an insert known by its coefficient can take its place. The return valve is
    // added in either case.
    auto* trv = dynamic_cast<CDB_ThermostaticValve*>(record->GetSupplyValveIDPtr().MP);
    auto* flowLimited = dynamic_cast<CDB_FlowLimitedControlValve*>(record->GetSupplyValveIDPtr().MP);
    auto* returnValve = dynamic_cast<CDB_RegulatingValve*>(record->GetReturnValveIDPtr().MP);
    CDB_ControlValve* supply = trv ? static_cast<CDB_ControlValve*>(trv) : flowLimited;
    if (supply) {
        QString first = trv ? trv->GetComment() : QString();
        // The comment of the thermostatic valve is preferred. The flow-limited class is asked only
        // when that gave nothing, so the supply side adds at most one comment, ahead of the return
        // valve's.
        if (first.isEmpty() && flowLimited)
            first = flowLimited->GetComment();
        DefaultRemark(infos, {first, returnValve ? returnValve->GetComment() : QString()});
        ReadSelectedInfos(infos);
        int row = AddProductBlock(supply->GetType(), supply, kTrvAccessories, record->GetAccessoryList());
        if (auto* head = dynamic_cast<CDB_Actuator*>(record->GetActuatorIDPtr().MP)) {
            AddRow(QString());
            row = AddActuatorRows(head, supply);
        }
        // Stands outside the test for a head, so accessories stored for the actuator are listed
        // even when the head itself is not found. In that case they follow the valve's own block.
        AddAccessoryRows(row, kActuatorAccessories, record->GetActrAccessoryList(), -1, true);
        AddRow(QString());
    } else {
        ReadSelectedInfos(infos);
        // An insert from another make has no catalogue product, only the coefficient stored in the
        // record. It is shown under the thermostatic valve title so the user still sees what the
        // supply side was calculated with.
        if (record->GetRadValveType() == CDS_SSelRadSet::kRadValveTypeInsert && record->IsInsertInKv()) {
            AddRow(ConfSelText(kThermostaticValve), true);
            AddRow(ConfSelText(kOtherInsert));
            AddRow(ConfSelText(ConfSelKvUnit() ? kInsertKvs : kCv) + QStringLiteral(" = ")
                   + QString(FormatPhysValue(PHYS_VALVCOEFF, record->GetInsertKv(), false, 3, 2, true)));
            AddRow(QString());
        }
    }
    if (returnValve)
        AddProductBlock(ConfSelText(kReturnValve), returnValve, kRvAccessories, record->GetRVAccessoryList());
    FitColumn();
}

void CDlgConfSel::FillAirVentSeparatorSummary(CSelectedInfos* infos, CDS_SSel* record)
{
    using namespace confselrows;
    auto* airVent = dynamic_cast<CDB_AirVent*>(record->GetProductIDPtr().MP);
    auto* separator = dynamic_cast<CDB_Separator*>(record->GetProductIDPtr().MP);
    CDB_KelProduct* product = airVent ? static_cast<CDB_KelProduct*>(airVent) : separator;
    if (product)
        DefaultRemark(infos, {product->GetComment()});
    ReadSelectedInfos(infos);
    if (!product)
        return;
    // AddProductBlock is not used because an air vent has one more row between its name and the
    // common detail rows. A separator goes through the same steps without that row.
    AddRow(product->GetType(), true);
    AddRow(product->GetName());
    if (airVent)
        AddLabelRow(kDpp, ConfSelPhys(PHYS_DIFFPRESS, airVent->Dpp));
    const int row = AddProductDetailRows(product);
    AddAccessoryRows(row, airVent ? kAirVentAccessories : kSeparatorAccessories, record->GetAccessoryList(), -1, true);
    AddRow(QString());
    FitColumn();
}

void CDlgConfSel::FillPMaintSummary(CSelectedInfos* infos, CDS_SSelPMaint* record)
{
    // Three layouts are possible. A direct selection shows one product; an installation with an
    // expansion vessel or without pressurisation lists the vessel and the units around it; any
    // other type starts from its control unit and reaches the rest through AddUnitFollowUp.
    // Comments gather here as the blocks are written, so the remark is set and the fields are read
    // at the end, not at the start as for the other kinds.
    QString comments;
    auto vesselOf = [](const IDPTR& ref) { return dynamic_cast<const CDB_Vessel*>(ref.MP); };
    // A direct selection holds one chosen product in one of several references. They are tried in
    // a fixed order, vessels first and the refill last, and the first that matches is the only one
    // described.
    if (record->IsDirectSelection()) {
        const CDB_Vessel* vessel = vesselOf(record->GetVesselIDPtr());
        if (!vessel)
            vessel = vesselOf(record->GetIntermVesselIDPtr());
        if (!vessel)
            vessel = vesselOf(record->GetAdditionalProductIDPtr());
        if (vessel)
            AddVesselRows(vessel, record, comments, false, true);
        else if (dynamic_cast<CDB_Dromel*>(record->GetDromelIDPtr().MP))
            AddDromelRows(record, comments);
        else if (dynamic_cast<CDB_DromelBrumoSkelo*>(record->GetDegasserIDPtr().MP))
            AddDegasserRows(record, comments);
        else if (dynamic_cast<CDB_DromelBrumoSkelo*>(record->GetWaterMakeUpIDPtr().MP))
            AddWaterMakeUpRows(record, comments);
        else if (dynamic_cast<CDB_BrumoRefill*>(record->GetRefillIDPtr().MP))
            AddRefillRows(record, comments);
    } else if (record->GetPMType() == CDS_SSelPMaint::eNoPressurisation
        || record->GetPMType() == CDS_SSelPMaint::eExpansionVessel) {
        const bool vesselKind = record->GetPMType() == CDS_SSelPMaint::eExpansionVessel;
        const CDB_Vessel* vessel = vesselOf(record->GetVesselIDPtr());
        if (vesselKind && !vessel) {
            // Nothing to describe: the stored information is still shown.
            ReadSelectedInfos(infos);
            return;
        }
        // Tells the next block whether it needs a blank row above it. Without a vessel, a degasser
        // is the first thing in the list and starts on the top row.
        bool written = false;
        if (vesselKind) {
            AddVesselRows(vessel, record, comments, false, true);
            if (const CDB_Vessel* further = vesselOf(record->GetAdditionalProductIDPtr())) {
                AddRow(QString());
                AddVesselRows(further, record, comments, false, true);
            }
            written = true;
        }
        if (record->GetDegasserNumber() != 0) {
            if (written)
                AddRow(QString());
            AddDegasserRows(record, comments);
            written = true;
        }
        if (record->GetWaterMakeUpNumber() != 0) {
            if (written)
                AddRow(QString());
            AddWaterMakeUpRows(record, comments);
        }
        if (record->GetRefillNumber() != 0) {
            AddRow(QString());
            AddRefillRows(record, comments);
        }
    } else {
        AddDromelRows(record, comments);
    }
    // The same rule as DefaultRemark: the products' comments only fill a remark that is still
    // empty. They are already joined by ConfSelAppendComment, so the text is stored as it stands.
    if (infos && infos->GetRemark().isEmpty() && !comments.isEmpty())
        infos->SetRemark(comments);
    ReadSelectedInfos(infos);
}

namespace {
// Adds a product's comment on a line of its own. The line break goes in only between two texts, so
// the result neither starts nor ends with one and can serve directly as a remark.
void ConfSelAppendComment(const CDB_Product* product, QString& comments)
{
    const QString comment = product->GetComment();
    if (comment.isEmpty())
        return;
    if (!comments.isEmpty())
        comments += QStringLiteral("\r\n");
    comments += comment;
}

QString ConfSelCount(int count) { return QString(FormatDouble(count, 1, 0, true)); }
} // namespace

int CDlgConfSel::AddVesselRows(const CDB_Vessel* vessel, CDS_SSelPMaint* record, QString& comments, bool buffer,
                               bool withAccessories)
{
    using namespace confselrows;
    // With one of these missing no row is added and the index of the current last row is returned,
    // which is -1 for an empty list. Callers can go on from there as if the block had been
    // written.
    if (!vessel || !GetUnitDB() || !record || !record->GetpInputUser())
        return m_pList->topLevelItemCount() - 1;
    ConfSelAppendComment(vessel, comments);
    const int type = vessel->GetVesselType();
    int titleId = 0;
    // The count of the record's main vessel is the starting value. The switch replaces it for
    // secondary and intermediate vessels, because the quantity shown must belong to the vessel
    // being described and not to its neighbour.
    int count = record->GetVesselNumber();
    switch (type) {
    case CDB_Vessel::kExpansion: titleId = kOrvato; break;
    case CDB_Vessel::kExpansionMembrane: titleId = kMembraneVessel; break;
    case CDB_Vessel::kPrimary: titleId = kPrimaryVessel; break;
    case CDB_Vessel::kSecondary:
        titleId = kSecondaryVessel;
        count = record->GetSecondaryVesselNumber();
        break;
    case CDB_Vessel::kIntermediate:
        // The record keeps no count of its intermediate vessel: there is one.
        titleId = kIntermediateVessel;
        count = 1;
        break;
    case CDB_Vessel::kBuffer: titleId = kLindoroVessel; break;
    default: break;
    }
    // Has to come after the switch, since it overrides the title found there. The count stays the
    // one chosen by the vessel type.
    if (buffer)
        titleId = kBufferVessel;
    AddRow(titleId ? ConfSelText(titleId) : QString(), true);
    AddRow(vessel->GetName());
    AddLabelRow(kNominalVolume, ConfSelPhys(PHYS_VOLUME, vessel->m_dNominalVolume));
    AddLabelRow(kMaxPressure, ConfSelPhys(PHYS_PRESSURE, vessel->GetPmax()));
    // The range is requested without its unit and the unit name is added behind it, so it appears
    // once for both limits.
    AddLabelRow(kTempRange, vessel->GetTempRange(false) + u' ' + GetUnitDB()->GetDefaultUnitName(PHYS_TEMP));
    AddLabelRow(kVesselWeight, ConfSelPhys(PHYS_MASS, vessel->m_dWeight));
    // At the input's minimum temperature, as the result list and the Results page give it.
    const CSelectedInfos* infos = record->GetpSelInfos();
    const auto* input = dynamic_cast<const CPMInputUser*>(record->GetpInputUser());
    // The input's minimum temperature is used when the input is of the user type. Otherwise the
    // temperature in the record's selection information is taken, and 20.0 when there is no
    // information either.
    const double temperature = input ? input->GetMinTemperature() : infos ? infos->GetWC().GetTemp() : 20.0;
    const double filled = ComputeWeightWhenFilled(m_pProjectDB, vessel->m_dWeight, vessel->m_dNominalVolume, temperature);
    AddLabelRow(kMaxWeight, filled < 0 ? QStringLiteral("-") : ConfSelPhys(PHYS_MASS, filled));
    int row = AddRow(ConfSelText(kQuantity) + u' ' + ConfSelCount(qint16(count)));
    // A buffer vessel lists no accessories even when withAccessories is true. AddUnitFollowUp also
    // passes false for the primary and second vessel, as it divides the list between them itself.
    if (!withAccessories || buffer)
        return row;
    // The record has one vessel accessory list; the vessel type only selects the title above it.
    // Types without a case end with the quantity row.
    switch (type) {
    case CDB_Vessel::kExpansion:
    case CDB_Vessel::kExpansionMembrane:
        return AddAccessoryRows(row, kVesselAccessories, record->GetVesselAccessoryList(), -1, true);
    case CDB_Vessel::kPrimary:
        return AddAccessoryRows(row, kPrimaryAccessories, record->GetVesselAccessoryList(), -1, true);
    case CDB_Vessel::kBuffer:
        return AddAccessoryRows(row, kLindoroAccessories, record->GetVesselAccessoryList(), -1, true);
    default:
        // The record keeps no accessory list of its intermediate vessel.
        (void)kIntermediateAccessories;
        return row;
    }
}

// Describes a pressure unit, a degasser or a water make-up device in the same rows and returns the
// index of the quantity row. The count comes from the caller because each sort of unit has its own
// number in the record.
int CDlgConfSel::AddUnitRows(const CDB_Product* unit, int titleId, int count, QString& comments)
{
    using namespace confselrows;
    ConfSelAppendComment(unit, comments);
    if (titleId)
        AddRow(ConfSelText(titleId), true);
    const int nameRow = AddRow(unit->GetName());
    // Without a title the name heads the block.
    if (!titleId)
        m_pList->SetItemBold(nameRow, 0, true);
    AddLabelRow(kUnitPS, ConfSelPhys(PHYS_PRESSURE, unit->GetPmax()));
    // Power and supply voltage exist only on a CDB_Dromel. For any other product the rows remain,
    // with a power of 0 and an empty voltage.
    const auto* dromel = dynamic_cast<const CDB_Dromel*>(unit);
    AddLabelRow(kUnitPower, ConfSelPhys(PHYS_POWER, dromel ? dromel->m_dPower : 0.0));
    AddLabelRow(kSupplyVoltage, dromel ? dromel->GetPowerSupplyStr() : QString());
    return AddRow(ConfSelText(kQuantity) + u' ' + ConfSelCount(qint16(count)));
}

int CDlgConfSel::AddDromelRows(CDS_SSelPMaint* record, QString& comments)
{
    using namespace confselrows;
    auto* dromel = dynamic_cast<CDB_Dromel*>(record->GetDromelIDPtr().MP);
    if (!dromel)
        return m_pList->topLevelItemCount() - 1;
    const int type = dromel->GetDromelType();
    const bool pump = type == CDB_Dromel::kPumpT || type == CDB_Dromel::kPumpMQ;
    // A compressor and the two pump types have their own titles and accessory lists. Any other
    // type gets 0, so its name is printed bold as the heading and no accessories follow.
    const int titleId = type == CDB_Dromel::kCompressor ? kDravano : (pump ? kMeltiro : 0);
    int row = AddUnitRows(dromel, titleId, record->GetDromelNumber(), comments);
    if (type == CDB_Dromel::kCompressor || pump)
        row = AddAccessoryRows(
            row, pump ? kMeltiroAccessories : kDravanoAccessories, record->GetDromelAccessoryList(), -1, true);
    // A direct selection is about the unit alone. For a complete installation the vessels and
    // further units are added below, and their comments follow the unit's in the same text.
    if (!record->IsDirectSelection())
        AddUnitFollowUp(record, comments);
    // AddUnitFollowUp returns no index, so the last row is taken from the list itself and not from
    // the local variable.
    return m_pList->topLevelItemCount() - 1;
}

void CDlgConfSel::AddUnitFollowUp(CDS_SSelPMaint* record, QString& comments)
{
    using namespace confselrows;
    // For a pump installation the secondary vessel reference holds the buffer, which is listed
    // ahead of the primary vessel.
    if (record->GetPMType() == CDS_SSelPMaint::ePump)
        if (auto* buffer = dynamic_cast<CDB_Vessel*>(record->GetSecondaryVesselIDPtr().MP)) {
            AddRow(QString());
            AddVesselRows(buffer, record, comments, true, true);
        }
    // The primary vessel carries the rest of this block: without it the method ends here.
    auto* vessel = dynamic_cast<CDB_Vessel*>(record->GetVesselIDPtr().MP);
    if (!vessel)
        return;
    AddRow(QString());
    auto* second = dynamic_cast<CDB_Vessel*>(record->GetIntermVesselIDPtr().MP);
    // A distributed accessory belongs to each vessel; the others are common to both, or the
    // primary's own when it stands alone.
    CAccessoryList primary, secondary, common;
    CAccessoryList& all = record->GetVesselAccessoryList();
    // With two vessels, a distributed accessory A and another one B give primary {A}, secondary
    // {A} and common {B}. With one vessel both go to primary and the other two lists stay empty.
    // Each entry keeps its category, though the lists are printed without telling categories
    // apart.
    for (CAccessoryList::AccessoryItem item = all.GetFirst(); item.IDPtr.MP; item = all.GetNext()) {
        if (item.Distributed) {
            primary.AddEntry(item.Category, item);
            if (second)
                secondary.AddEntry(item.Category, item);
        } else {
            (second ? common : primary).AddEntry(item.Category, item);
        }
    }
    // The last argument is false so that the record's full accessory list is not printed under the
    // vessel. The divided lists follow instead, each under its own title.
    int row = AddVesselRows(vessel, record, comments, false, false);
    row = AddAccessoryRows(row, kPrimaryAccessories, primary, -1, true);
    if (second) {
        AddRow(QString());
        row = AddVesselRows(second, record, comments, false, false);
        row = AddAccessoryRows(row, kSecondaryAccessories, secondary, -1, true);
        AddAccessoryRows(row, kCommonAccessories, common, -1, true);
    }
    if (auto* further = dynamic_cast<CDB_Vessel*>(record->GetAdditionalProductIDPtr().MP)) {
        AddRow(QString());
        AddVesselRows(further, record, comments, false, true);
    }
    if (record->GetDegasserNumber() != 0) {
        AddRow(QString());
        AddDegasserRows(record, comments);
    }
    if (record->GetWaterMakeUpNumber() != 0) {
        AddRow(QString());
        AddWaterMakeUpRows(record, comments);
    }
    if (record->GetRefillNumber() != 0) {
        AddRow(QString());
        AddRefillRows(record, comments);
    }
}

int CDlgConfSel::AddWaterMakeUpRows(CDS_SSelPMaint* record, QString& comments)
{
    using namespace confselrows;
    // The make-up is either a set of two devices or a single device. A member of the set that is
    // not a product is left out, so the list holds zero, one or two entries.
    std::vector<const CDB_Product*> devices;
    if (auto* set = dynamic_cast<CDB_Set*>(record->GetWaterMakeUpSetIDPtr().MP)) {
        for (const IDPTR& ref : {set->GetFirstIDPtr(), set->GetSecondIDPtr()})
            if (auto* p = dynamic_cast<const CDB_Product*>(ref.MP))
                devices.push_back(p);
    } else if (auto* device = dynamic_cast<const CDB_Product*>(record->GetWaterMakeUpIDPtr().MP)) {
        devices.push_back(device);
    }
    int row = m_pList->topLevelItemCount() - 1;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        if (i > 0)
            AddRow(QString());
        // Both devices of a set are shown with the same number, because the record counts sets and
        // not devices. Their accessories are kept per record too and are listed once, after the
        // last device.
        row = AddUnitRows(devices[i], kBrumo, record->GetWaterMakeUpNumber(), comments);
    }
    if (devices.empty())
        return row;
    return AddAccessoryRows(row, kBrumoAccessories, record->GetWaterMakeUpAccessoryList(), -1, true);
}

int CDlgConfSel::AddDegasserRows(CDS_SSelPMaint* record, QString& comments)
{
    using namespace confselrows;
    auto* degasser = dynamic_cast<const CDB_Product*>(record->GetDegasserIDPtr().MP);
    // With no degasser product nothing is written and no comment is added; the returned index is
    // that of the row already last.
    if (!degasser)
        return m_pList->topLevelItemCount() - 1;
    const int row = AddUnitRows(degasser, kSkelo, record->GetDegasserNumber(), comments);
    return AddAccessoryRows(row, kSkeloAccessories, record->GetDegasserAccessoryList(), -1, true);
}

int CDlgConfSel::AddRefillRows(CDS_SSelPMaint* record, QString& comments)
{
    using namespace confselrows;
    auto* refill = dynamic_cast<const CDB_BrumoRefill*>(record->GetRefillIDPtr().MP);
    if (!refill)
        return m_pList->topLevelItemCount() - 1;
    // A refill has functions, capacity, height and weight in place of the pressure, power and
    // voltage of AddUnitRows, so it writes its own rows. Its comment is still gathered in the same
    // way.
    ConfSelAppendComment(refill, comments);
    AddRow(ConfSelText(kRefill), true);
    AddRow(refill->GetName());
    AddLabelRow(kRefillFunctions, refill->GetFunctionsStr());
    AddLabelRow(kRefillCapacity, refill->GetCapacityStr(true));
    AddLabelRow(kRefillHeight, ConfSelPhys(PHYS_LENGTH, refill->m_dHeight));
    AddLabelRow(kRefillWeight, ConfSelPhys(PHYS_MASS, refill->m_dWeight));
    const int row = AddRow(ConfSelText(kQuantity) + u' ' + ConfSelCount(qint16(record->GetRefillNumber())));
    return AddAccessoryRows(row, kRefillAccessories, record->GetRefillAccessoryList(), -1, true);
}

// ---- Hub ----------------------------------------------------------------------------------

void CDlgConfSel::FillHubSummary()
{
    using namespace confselrows;
    if (!m_pHub)
        return;
    // SetCellText writes into rows that already exist, so they are made beforehand. There are
    // eight because put is called at most eight times below; one more line of text needs one more
    // row here. Lines that do not apply are not skipped over but closed up, and the unused rows
    // remain blank at the end.
    for (int i = 0; i < 8; ++i)
        AddRow(QString());
    int line = 0;
    auto put = [this, &line](const QString& text) { m_pList->SetCellText(line++, 0, text); };
    // The price fields appear only for a hub, and only when the application works with hub prices.
    // FillHubSummary is the one place in the summary that shows them.
    if (QORApp && QORApp->IsHubPriceUsed())
        for (QWidget* w : {static_cast<QWidget*>(m_pStaticPrice), static_cast<QWidget*>(m_pEditPrice),
                           static_cast<QWidget*>(m_pStaticCurrency)})
            w->show();
    // The quantity of a hub cannot be edited. ReadSelectedInfos is not called for this kind
    // either: references, remark and price are filled one by one below.
    m_pEditQuantity->setEnabled(false);
    if (!m_pHub->GetDescription().isEmpty())
        put(m_pHub->GetDescription());
    // Stations are circuits of the hub, not modules: every child counts.
    put(ConfSelArg(kStations, QString::number(m_pHub->CountChildren(false, false))));
    if (m_pHub->GetQ() != 0.0)
        put(ConfSelArg(kTotalFlow, ConfSelPhys(PHYS_FLOW, m_pHub->GetQ())));
    put(ConfSelText(m_pHub->GetMainPipesSide() ? kSupplyRight : kSupplyLeft));
    if (m_pHub->GetBalTypeID() == QLatin1String("DPCTYPE_STD")) {
        auto* returnChoice
            = m_pProductDB ? dynamic_cast<CDB_HubValv*>(m_pProductDB->Get(m_pHub->GetSupRetID()).MP) : nullptr;
        if (auto* dpc = returnChoice ? dynamic_cast<CDB_DpController*>(returnChoice->GetValveIDPtr().MP) : nullptr)
            put(ConfSelArg(kHubDpC, dpc->GetName() + u' ' + dpc->FormatDplRange(true)));
        auto* supplyChoice = dynamic_cast<CDB_HubValv*>(m_pHub->GetSupplyValveIDPtr().MP);
        if (auto* mv = supplyChoice ? dynamic_cast<CDB_Product*>(supplyChoice->GetValveIDPtr().MP) : nullptr)
            put(ConfSelArg(kHubMv, mv->GetName()));
    }
    if (auto* connect = dynamic_cast<CDB_MultiString*>(m_pHub->GetPartnerConnectIDPtr().MP))
        put(ConfSelArg(kHubConnection, connect->GetString(2)));
    if (auto* connect = dynamic_cast<CDB_MultiString*>(m_pHub->GetStationConnectIDPtr().MP))
        put(ConfSelArg(kStationConnection, connect->GetString(2)));

    // The length limits are set before the texts because a line edit cuts a longer text to its
    // limit. Name and description act as starting values, and the stored references replace them
    // when the hub has selection information.
    m_pEditRef1->setMaxLength(AppServices().GetMaxNameLength());
    m_pEditRef1->setText(m_pHub->GetHMName());
    m_pEditRef2->setMaxLength(35);
    m_pEditRef2->setText(m_pHub->GetDescription());
    if (CSelectedInfos* infos = m_pHub->GetSelectedInfos()) {
        m_pEditRef1->setText(infos->GetReference(0));
        m_pEditRef2->setText(infos->GetReference(1));
        if (!infos->GetRemark().isEmpty())
            SelectGlossaryByText(infos->GetRemark());
        // Two decimals, so that an untouched price reads as it is stored.
        m_pEditPrice->setText(QString(FormatDouble(infos->GetPrice(), 2, 2, false)));
    }
    // Unlike DefaultRemark, which writes into the record, the hub's comments go only into the
    // remark field and m_strHubComments. This has to follow the stored remark, since the test
    // below looks at what the field holds by then.
    CollectHubComments();
    // The comments only fill an empty remark: a stored one is the user's.
    if (m_pEditRemark->toPlainText().isEmpty())
        m_pEditRemark->setPlainText(m_strHubComments);
    FitColumn();
}


void CDlgConfSel::CollectHubComments()
{
    // The text is built up by repeated AppendComment calls, so it must start empty or a second
    // fill would add to the first. The hub's supply and return valves come first, then those of
    // its stations in order.
    m_strHubComments.clear();
    auto append = [this](CData* valve) {
        if (auto* product = dynamic_cast<CDB_Product*>(valve))
            product->AppendComment(m_strHubComments);
    };
    // The reference leads to a catalogue choice, not to the valve itself; the product with the
    // comment is one step further, behind GetValveIDPtr. Station valves below work the same way
    // with their own class.
    if (auto* v = dynamic_cast<CDB_HubValv*>(m_pHub->GetSupplyValveIDPtr().MP))
        append(v->GetValveIDPtr().MP);
    if (auto* v = dynamic_cast<CDB_HubValv*>(m_pHub->GetReturnValveIDPtr().MP))
        append(v->GetValveIDPtr().MP);
    // The hub keeps the position of this walk itself, so nothing in the loop may start another
    // walk over its children. Children that are not stations are passed over.
    for (IDPTR p = m_pHub->GetFirst(); p.MP; p = m_pHub->GetNext())
        if (auto* station = dynamic_cast<CDS_HmHubStation*>(p.MP)) {
            if (auto* v = dynamic_cast<CDB_HubStaValv*>(station->GetSupplyValveIDPtr().MP))
                append(v->GetValveIDPtr().MP);
            if (auto* v = dynamic_cast<CDB_HubStaValv*>(station->GetReturnValveIDPtr().MP))
                append(v->GetValveIDPtr().MP);
        }
}

// ---- Picture ------------------------------------------------------------------------------

const CDB_Product* CDlgConfSel::MainProduct() const
{
    // Gives the product whose catalogue picture represents the record. As in FillKindRows, the
    // slot named by m_iKind must hold a record. Kinds without a case return null, which
    // SetProductPicture accepts and answers with an empty frame.
    switch (m_iKind) {
    case kSSelBv: return m_pSSelBv->GetProduct();
    case kSSelSv: return m_pSSelSv->GetProduct();
    case kSSelCv: return dynamic_cast<CDB_Product*>(m_pSSelCv->GetProductIDPtr().MP);
    case kSSelBCv: return dynamic_cast<CDB_Product*>(m_pSSelBCv->GetProductIDPtr().MP);
    case kSSelPICv: return dynamic_cast<CDB_Product*>(m_pSSelPICv->GetProductIDPtr().MP);
    case kSSelDpCBCV: return dynamic_cast<CDB_Product*>(m_pSSelDpCBCV->GetProductIDPtr().MP);
    // The installation scheme of a DpC with its valve comes later: its catalogue picture.
    case kSSelDpC: return dynamic_cast<CDB_Product*>(m_pSSelDpC->GetDpCIDPtr().MP);
    case kSSelAirVentSeparator: return dynamic_cast<CDB_Product*>(m_pSSelAirVentSeparator->GetProductIDPtr().MP);
    case kSSelRadSet:
        return dynamic_cast<CDB_Product*>(m_pSSelRadSet->GetSupplyValveIDPtr().MP)
                   ? dynamic_cast<CDB_Product*>(m_pSSelRadSet->GetReturnValveIDPtr().MP)
                   : nullptr;
    // Only the vessel in the main reference is used, so a selection made of a unit without a
    // vessel shows no picture.
    case kSSelPMaint: return dynamic_cast<CDB_Product*>(m_pSSelPMaint->GetVesselIDPtr().MP);
    default: return nullptr;
    }
}

// The order of the steps matters. The background is replaced before any scaling, because smoothing
// blends neighbouring pixels and the corner colour would no longer match exactly. The turn comes
// before the size check, because it swaps width and height.
QImage CDlgConfSel::FitProductPicture(const QImage& picture, int typeCode, int orientation, const QSize& frame,
                                      const QColor& buttonFace)
{
    if (picture.isNull())
        return picture;
    // Fixes the format at 32 bits per pixel, which the scan line access below relies on when it
    // reads QRgb values. Writing through scanLine detaches the image, so the caller's picture
    // keeps its colours.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    if (typeCode == 1) {
        // The corner colour is the picture's background: it takes the dialog's face.
        const QRgb corner = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (line[x] == corner)
                    line[x] = buttonFace.rgba();
        }
        if (orientation != 2)
            image = image.transformed(QTransform().rotate(-90));
    }
    // Shrunk by the dimension that overflows more, relative to its own size; never enlarged.
    const int maxW = frame.width() - 6, maxH = frame.height() - 6;
    // Frame 106 x 106 leaves 100 x 100. A picture of 200 x 150 overflows by 100 and 50; 100 * 150
    // is at least 50 * 200, so the width decides, the factor is 0.5 and the result is 100 x 75.
    // The products compare the two relative overflows without a division.
    const int overW = image.width() - maxW, overH = image.height() - maxH;
    if (overW > 0 || overH > 0) {
        const double factor = overW * image.height() >= overH * image.width() ? 1.0 - double(overW) / image.width()
                                                                              : 1.0 - double(overH) / image.height();
        // Adding 0.5 rounds to the nearest pixel. The lower bound of 1 keeps the size valid when
        // the frame is smaller than its 6 pixel margin and the factor drops to zero or below.
        image = image.scaled(std::max(1, int(image.width() * factor + 0.5)),
            std::max(1, int(image.height() * factor + 0.5)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

void CDlgConfSel::SetProductPicture(const CDB_Product* product)
{
    // Each early return leaves the frame as FillSummary emptied it: no product, no picture name,
    // no application object, or a file that cannot be read as an image.
    if (!product || product->GetProdImgID().isEmpty() || !QORApp)
        return;
    const QString file = QORApp->GetProductPicture(product->GetProdImgID(), 0);
    QImage picture(file);
    if (file.isEmpty() || picture.isNull())
        return;
    // The picture package gives no type or orientation code yet: a plain picture.
    m_Picture = FitProductPicture(picture, 0, 0, m_pPictureFrame->contentsRect().size(),
                                  palette().color(QPalette::Button));
    m_pPictureFrame->setPixmap(QPixmap::fromImage(m_Picture));
}

bool CDlgConfSel::SetDpCSchemePicture()
{
    // Returning false hands over to the catalogue picture, so nothing of the dialog may be changed
    // before success is certain. Controller, measuring valve and fluid are all needed; the fluid
    // is taken from the attached project database or, failing that, from the current one.
    CDB_DpController* dpc = m_pSSelDpC ? m_pSSelDpC->GetDpC() : nullptr;
    CDB_Product* valve = m_pSSelDpC ? m_pSSelDpC->GetProduct() : nullptr;
    const CWaterChar* fluid = SelectionFluid(m_pProjectDB ? m_pProjectDB : GetProjectDatabase());
    if (!dpc || !valve || !fluid)
        return false;
    const CDS_SSelDpC& r = *m_pSSelDpC;
    // The Dp the selection was made for, as the selection dialog gives it to the window: the
    // branch's, or the control valve's through its Kv at the flow; the measuring valve's own
    // Dp stays apart (the window adds it where the valve sits inside).
    const bool onBranch = r.GetDpStab() == CDS_SSelDpC::eDpStabOnBranch;
    // The stored figure has two meanings. On a branch it is already a pressure difference;
    // otherwise it is the control valve's Kvs, from which the pressure difference follows with the
    // flow and the fluid's density. A figure of zero or less counts as unknown, and the window
    // then receives a Dp of 0 with known set to false.
    const double typed = onBranch ? r.GetDpBranch() : r.GetKvsCv();
    const bool known = typed > 0.0;
    const double dp = !known ? 0.0 : onBranch ? typed : CalcDpFromQKv(r.GetQ(), typed, fluid->GetDens());
    // The information window serves only to draw: it is created without a parent, given its data
    // through three setters and then asked for its picture. The setters must come before
    // BuildPicture.
    CDlgInfoSSelDpC info(nullptr);
    info.SetSelectionData(r.GetDpStab(), r.GetMvLoc(), dpc->GetDpCLoc(), known, dp, typed);
    // The valve's Dp at the stored setting and fully open, at the selection's flow and fluid.
    const auto* kel = dynamic_cast<const CDB_KelProduct*>(valve);
    const CDB_ValveCharacteristic* curve = kel ? kel->GetValveCharacteristic() : nullptr;
    // Starts at -1.0 so that a value never computed fails the test for non-negative results below.
    // If either pressure drop is missing, the product is not handed over, but the scheme is still
    // attempted.
    double mvDp = -1.0;
    if (curve && curve->GetDp(r.GetQ(), &mvDp, r.GetSetting(), fluid->GetDens(), fluid->GetKinVisc(), 0)) {
        const double mvDpFull = curve->GetDpFullyOpen(r.GetQ(), fluid->GetDens(), fluid->GetKinVisc(), 0);
        if (mvDp >= 0.0 && mvDpFull >= 0.0)
            info.SetProduct(valve->GetIDPtr(), mvDp, mvDpFull, r.GetSetting());
    }
    // The record's setting is 0 when its Dp lies outside the controller's range.
    info.SetDpController(dpc, r.GetDpCDpFullyOpen(), !known || r.GetDpCSetting() > 0.0);
    // The picture is held in a local variable and copied to m_Picture only after the null test, so
    // a failed drawing leaves the member null for the fallback.
    const QImage picture = CDlgInfoSSelDpC::TurnAndFit(info.BuildPicture(), m_pPictureFrame->contentsRect().size());
    if (picture.isNull())
        return false;
    m_Picture = picture;
    m_pPictureFrame->setPixmap(QPixmap::fromImage(m_Picture));
    return true;
}

void CDlgConfSel::SetHubPicture()
{
    if (!m_pHub)
        return;
    // The hub is looked up by its ID and then drawn by Refresh; the bitmap is read only after that
    // succeeded. If it fails the frame stays empty, as there is no catalogue picture to fall back
    // on.
    CHubPicture picture;
    picture.FindHub(m_pHub->GetID());
    if (!picture.Refresh() || picture.GetBitmap().isNull())
        return;
    // Leaves 2 pixels free on each side. A frame of 3 x 3 would give -1 x -1, which expandedTo
    // raises to 1 x 1. Unlike FitProductPicture, the scaling below fills the whole area, so it may
    // enlarge the drawing and change its proportions.
    const QSize size = m_pPictureFrame->contentsRect().size() - QSize(4, 4);
    m_Picture
        = picture.GetBitmap().scaled(size.expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_pPictureFrame->setPixmap(QPixmap::fromImage(m_Picture));
}
