/*
 * Keeps one current hub, held as the reference m_HubIDPtr, and either changes it in the project
 * database or turns it into pictures. FindHub or BuildHub sets that reference first; GetHub then
 * resolves it by ID for the other methods. Building, copying and moving act on the hub's table and
 * on its station children. For the picture, ComposePieces turns the hub into a list of piece
 * numbers, and DrawHub loads these from the library, paints labels on them, joins them in a row
 * and mirrors the result for main pipes on the right. DrawOnBitmap is a separate path that writes
 * the dimensions on a ready outline.
 */
#include "network/hub/hubpicture.h"

#include "catalogue/actuator.h"
#include "catalogue/hub.h"
#include "catalogue/multistring.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/components.h"
#include "network/components/dpc.h"
#include "network/components/pipes.h"
#include "network/components/sv.h"
#include "network/components/termunit.h"
#include "network/hub/hmhub.h"
#include "platform/picturemanifest.h"
#include "project/datastruct.h"
#include "project/selectedinfos.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <stdexcept>

namespace {
constexpr int kIdsEditOther = 22728;
constexpr int kIdsDimensions = 22664;
constexpr int kMaxLabels = 8;
// The outline's width and height, m; its length follows the station count.
constexpr double kHubWidth = 0.465;
constexpr double kHubHeight = 0.2;

const QString kTmpHub = QStringLiteral("TMPHUB_TAB");
const QString kSelHub = QStringLiteral("SELHUB_TAB");

// Every picture is painted as 32-bit RGB, so that pieces of any stored format join alike.
QImage AsRgb(const QImage& image) { return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32); }

// Paints one picture onto another, every pixel copied and clipped to the target.
void PaintAt(QImage& target, const QImage& piece, int x, int y)
{
    // QPainter cannot paint on a null image, and a piece missing from the library arrives here as
    // one, so both cases end quietly.
    if (target.isNull() || piece.isNull())
        return;
    QPainter p(&target);
    // Source mode replaces the target's pixels instead of blending with them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(x, y, piece);
}

QImage Mirrored(const QImage& image) { return image.mirrored(true, false); }

// The hub's children that are stations, in table order, which need not be position order; a null
// hub gives an empty list. Children of another class are skipped by the cast.
std::vector<CDS_HmHubStation*> Stations(CDS_HmHub* hub)
{
    std::vector<CDS_HmHubStation*> out;
    if (!hub)
        return out;
    for (IDPTR ref = hub->GetFirst(); !ref.IsEmpty(); ref = hub->GetNext())
        if (auto* s = dynamic_cast<CDS_HmHubStation*>(ref.MP))
            out.push_back(s);
    return out;
}

// A snapshot of the table's children. GetFirst and GetNext keep their place in the table itself,
// so callers that remove or delete children loop over this list instead of walking the table while
// it changes.
std::vector<IDPTR> ChildRefs(CTable* table)
{
    std::vector<IDPTR> out;
    if (!table)
        return out;
    for (IDPTR ref = table->GetFirst(); !ref.IsEmpty(); ref = table->GetNext())
        out.push_back(ref);
    return out;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CHubPieceLibrary

CHubPieceLibrary::CHubPieceLibrary() : CHubPieceLibrary(AppServices().GetLoadedDllHandle(QStringLiteral("Ostrell.dll"))) {}

CHubPieceLibrary::CHubPieceLibrary(const QString& folder) : m_Folder(folder)
{
    // An empty folder leaves m_Files empty, and Load then gives a null image for whatever number
    // is asked.
    if (!m_Folder.isEmpty())
        m_Files = ReadPictureManifest(m_Folder).Numbered;
}

QImage CHubPieceLibrary::Load(int number) const
{
    // QHash::value gives an empty string for an unlisted number, which becomes the null image
    // below.
    const QString file = m_Files.value(number);
    if (file.isEmpty())
        return QImage();
    return AsRgb(QImage(QDir(m_Folder).filePath(file)));
}

// ---------------------------------------------------------------------------------------------
// CEnBitmapRow

CEnBitmapRow::CEnBitmapRow(unsigned int backgroundRgb) : m_Background(backgroundRgb) {}
// Defined here and not in the header, where QImage is only declared: destroying the unique_ptr
// pieces needs the complete type.
CEnBitmapRow::~CEnBitmapRow() = default;

void CEnBitmapRow::AddBitmap(const QImage& piece)
{
    if (piece.isNull())
        return;
    // Copying a QImage shares its pixels until one side is written to, so the caller may go on
    // painting on its own image without changing the row.
    m_Pieces.push_back(std::make_unique<QImage>(piece));
    m_iWidth += piece.width();
    m_iHeight = std::max(m_iHeight, piece.height());
}

QImage CEnBitmapRow::Join() const
{
    if (m_iWidth <= 0 || m_iHeight <= 0)
        return QImage();
    QImage joined(m_iWidth, m_iHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels. The fill gives the background to the space below pieces
    // shorter than the tallest one.
    joined.fill(QColor::fromRgb(m_Background));
    // Left edge of the next piece: widths 100, 60 and 80 are painted at x = 0, 100 and 160 in a
    // picture 240 wide.
    int x = 0;
    for (const auto& piece : m_Pieces) {
        PaintAt(joined, *piece, x, 0);
        x += piece->width();
    }
    return joined;
}

QImage CEnBitmapRow::Compose() const
{
    if (m_Pieces.empty())
        throw std::invalid_argument("CEnBitmapRow::Compose: the row has no piece");
    return Join();
}

// ---------------------------------------------------------------------------------------------
// CHubPicture

CHubPicture::CHubPicture() : CHubPicture(CHubPieceLibrary()) {}

CHubPicture::CHubPicture(const CHubPieceLibrary& library)
    : m_pPrjDB(GetProjectDatabase()), m_pLibrary(std::make_unique<CHubPieceLibrary>(library)),
      m_pBitmap(std::make_unique<QImage>())
{
}

// Like the row's destructor, this needs the complete QImage for m_pBitmap.
CHubPicture::~CHubPicture() = default;

// Null without a database, for an ID that does not resolve, and for an object that is not a table.
CTable* CHubPicture::ProjectTable(const QString& ID) const
{
    return m_pPrjDB ? dynamic_cast<CTable*>(m_pPrjDB->Get(ID).MP) : nullptr;
}

// Looks the hub up by ID on every call instead of keeping a pointer, so an ID that no longer
// resolves, or names an object of another class, gives null.
CDS_HmHub* CHubPicture::GetHub() const
{
    if (m_HubIDPtr.IsEmpty() || !m_pPrjDB)
        return nullptr;
    return dynamic_cast<CDS_HmHub*>(m_pPrjDB->Get(m_HubIDPtr.ID).MP);
}

IDPTR CHubPicture::FindHub(const QString& ID)
{
    // Cleared before the checks, so that a failed search leaves no current hub rather than the
    // previous one.
    m_HubIDPtr.Clear();
    if (ID.isEmpty() || !m_pPrjDB)
        return _NULL_IDPTR;
    const IDPTR ref = m_pPrjDB->Get(ID);
    if (!ref.MP)
        return _NULL_IDPTR;
    m_HubIDPtr = ref;
    CTable* owner = ref.MP->GetOwnerTable();
    return owner ? owner->GetIDPtr() : _NULL_IDPTR;
}

CDS_HmHub* CHubPicture::CreateHubIn(CTable* pTable) const
{
    if (!pTable || !m_pPrjDB)
        return nullptr;
    IDPTR ref;
    if (!m_pPrjDB->CreateObject(ref, CDS_HmHub::StaticClassName()) || !pTable->Insert(ref, true))
        return nullptr;
    return dynamic_cast<CDS_HmHub*>(ref.MP);
}

int CHubPicture::StationCount() const { return int(Stations(GetHub()).size()); }

// Searches by the stored position, not by the place in the table. BuildHub numbers positions from
// 1.
IDPTR CHubPicture::GetStation(int pos) const
{
    for (CDS_HmHubStation* s : Stations(GetHub()))
        if (s->GetPos() == pos)
            return s->GetIDPtr();
    return _NULL_IDPTR;
}

void CHubPicture::DeleteHub(const IDPTR& module)
{
    if (module.IsEmpty() || !m_pPrjDB)
        return;
    auto* hm = dynamic_cast<CHydroModBase*>(m_pPrjDB->Get(module.ID).MP);
    auto* ds = dynamic_cast<CKelDatastruct*>(m_pPrjDB);
    if (!hm || !ds)
        return;
    // Compared before the deletion, so that module is not read after its object has gone. Stations
    // are deleted through this method too; the current hub then stays set.
    const bool current = module.ID == m_HubIDPtr.ID;
    ds->DeleteHydroMod(hm);
    if (current)
        m_HubIDPtr.Clear();
}

// Three cases lead to one common part. The same type without renew skips both branches and keeps
// the hub; another type moves the stations to a new hub; renew or no hub starts afresh. The
// settings, the station count and the resets below then apply to whichever hub resulted. In both
// replacing branches the new hub is created before the old one is deleted, so a failed creation
// loses nothing.
IDPTR CHubPicture::BuildHub(IDPTR& out, const QString& tableID, int application, int stationCount, int mainPipesSide,
                            bool built, const QString& balTypeID, const IDPTR& stationConnect, int selectionMode,
                            bool renew, const QString& waterCharID)
{
    out = _NULL_IDPTR;
    CTable* table = ProjectTable(tableID);
    CDS_HmHub* hub = GetHub();
    if (hub && !renew && hub->GetBalTypeID() != balTypeID) {
        // Another type: a new hub takes over the old one's values and its station objects.
        CDS_HmHub* fresh = CreateHubIn(table);
        if (!fresh)
            return _NULL_IDPTR;
        fresh->SetBalType(balTypeID);
        // Read before CopyHubTo and written back after it, so that the new hub ends with the
        // scheme its own type gave it, whatever the copy writes. The type reference is set again
        // below for the same reason.
        const IDPTR scheme = fresh->GetSchemeIDPtr();
        hub->CopyHubTo(fresh);
        fresh->StoreSchemeIDPtr(scheme);
        fresh->SetBalTypeIDPtr(balTypeID);
        fresh->SetLock(eALL, false, false, false);
        // The stations must change owner before the old hub is deleted, since deleting a module
        // takes its children along.
        for (const IDPTR& child : ChildRefs(hub)) {
            hub->Remove(child);
            fresh->Insert(child, true);
        }
        fresh->SetReturnValveID(QString());
        fresh->SetSupplyValveID(QString());
        fresh->SetLock(eALL, false, false, false);
        DeleteHub(hub->GetIDPtr());
        // Must follow DeleteHub, which clears m_HubIDPtr when it deletes the current hub. The
        // renew branch keeps the same order.
        m_HubIDPtr = fresh->GetIDPtr();
        hub = fresh;
    } else if (!hub || renew) {
        // Also fails for a null table, so table can be used unchecked further down.
        CDS_HmHub* fresh = CreateHubIn(table);
        if (!fresh)
            return _NULL_IDPTR;
        if (hub)
            DeleteHub(hub->GetIDPtr());
        fresh->SetBalType(balTypeID);
        m_HubIDPtr = fresh->GetIDPtr();
        hub = fresh;
        // Place and name of a new hub.
        hub->SetLevel(table->IsHydroMod() ? 1 : 0);
        CTable* selected = ProjectTable(kSelHub);
        // The position comes from the number of selected hubs, even when the hub is built in
        // another table: with three stored, a hub built in the temporary table gets position 3.
        hub->SetPos(selected ? selected->GetItemCount() : 0);
        QString name = hub->ComposeHMName(false);
        auto* ds = dynamic_cast<CKelDatastruct*>(m_pPrjDB);
        // The name is stored on the hub only when the search finds a match among the selected
        // hubs, after MakeUniqueHMName has worked on it.
        if (ds && selected && ds->FindHydroMod(name, selected, hub, 2)) {
            ds->MakeUniqueHMName(selected, name);
            hub->SetHMName(name);
        }
    }

    hub->SetWaterCharID(waterCharID);
    hub->SetApplication(application);
    hub->SetMainPipesSide(mainPipesSide);
    hub->SetHubBuilt(built);
    hub->SetModule(true);
    hub->SetSelectionMode(selectionMode);
    hub->SetStationConnectIDPtr(stationConnect);

    // Stations added after the last position, removed from the highest one.
    for (int count = StationCount(); count < stationCount; ++count) {
        // With 3 stations present and 5 wanted, count runs through 3 and 4 and creates positions 4
        // and 5. StationCount reads the current hub, so m_HubIDPtr must already name the new one.
        IDPTR ref;
        if (!m_pPrjDB->CreateObject(ref, CDS_HmHubStation::StaticClassName()) || !hub->Insert(ref, true))
            break;
        auto* station = static_cast<CDS_HmHubStation*>(ref.MP);
        station->SetBalType(CDS_HmHubStation::DefaultBalTypeID(station), CDS_HmHubStation::eCvNone);
        station->SetLevel(hub->GetLevel() + 1);
        station->SetPos(count + 1);
        station->SetHMName(QStringLiteral("*"));
    }
    // Going from 5 stations to 3 deletes positions 5 and 4, so the remaining positions stay 1 to 3
    // without gaps. A gap in the numbering ends the loop.
    for (int count = StationCount(); count > stationCount && count > 0; --count) {
        const IDPTR last = GetStation(count);
        if (last.IsEmpty())
            break;
        DeleteHub(last);
    }
    // Runs once the number of stations is final, after new ones have received the name "*".
    hub->RenameStations();

    for (CDS_HmHubStation* station : Stations(hub)) {
        // Only modes 0 and 3 reset station values: both zero the circuit pipe's length and the
        // terminal unit's Dp, and mode 3 also zeroes its Q. Other modes leave at the first
        // station.
        if (selectionMode != 3 && selectionMode != 0)
            break;
        CTermUnit* tu = station->GetpTermUnit();
        if (selectionMode == 3 && tu)
            tu->SetQ(0.0, true);
        if (CPipes* pipe = station->GetpCircuitPipe())
            pipe->SetLength(0.0, true);
        if (tu)
            tu->SetDp(etudpDp, 0.0, 0.0, true);
    }
    return _NULL_IDPTR;
}

bool CHubPicture::MoveToSelected()
{
    CDS_HmHub* hub = GetHub();
    CTable* owner = hub ? hub->GetOwnerTable() : nullptr;
    CTable* selected = ProjectTable(kSelHub);
    // Checked before anything is removed, so a refusal leaves both tables untouched.
    if (!owner || owner->GetID() != kTmpHub || !selected)
        return false;
    const IDPTR ref = hub->GetIDPtr();
    owner->Remove(ref);
    selected->Insert(ref, true);
    // Numbered when stored, as every stored selection is: the first showing of the results then
    // has nothing to number, and a saved project opens unchanged.
    if (CSelectedInfos* infos = hub->GetSelectedInfos(); infos && infos->GetRowIndex() == 0) {
        // Stored row numbers 1, 2 and 5 give the new hub 6. The hub is already in the table during
        // this search, but its own 0 cannot raise the maximum.
        int highest = 0;
        for (IDPTR p = selected->GetFirst(); p.MP; p = selected->GetNext())
            if (auto* other = dynamic_cast<CDS_HmHub*>(p.MP); other && other->GetSelectedInfos())
                highest = std::max(highest, other->GetSelectedInfos()->GetRowIndex());
        infos->SetRowIndex(highest + 1);
    }
    return true;
}

IDPTR CHubPicture::CopyHubToTable(const QString& tableID) { return CopyHubInto(ProjectTable(tableID)); }

// Creates a new station in the target for each source station, sets its type and then copies the
// values. EditHub passes keepCvMode as true to keep each station's mode; CopyHubInto passes false,
// which starts the copies with eCvNone. The const_cast is there because walking the children is
// not a const operation.
void CHubPicture::CopyStations(const CDS_HmHub& from, CDS_HmHub& to, bool keepCvMode)
{
    CDataBase* pDB = to.GetDB();
    for (CDS_HmHubStation* station : Stations(const_cast<CDS_HmHub*>(&from))) {
        IDPTR ref;
        if (!pDB || !pDB->CreateObject(ref, CDS_HmHubStation::StaticClassName()) || !to.Insert(ref, true))
            return;
        auto* copy = static_cast<CDS_HmHubStation*>(ref.MP);
        copy->SetBalType(station->GetBalTypeID(), keepCvMode ? station->GetCvMode() : CDS_HmHubStation::eCvNone);
        station->CopyStationTo(copy);
    }
}

IDPTR CHubPicture::CopyHubInto(CTable* pTable)
{
    CDS_HmHub* hub = GetHub();
    if (!hub)
        return _NULL_IDPTR;
    CDS_HmHub* copy = CreateHubIn(pTable);
    if (!copy)
        return _NULL_IDPTR;
    copy->SetBalType(hub->GetBalTypeID());
    hub->CopyHubTo(copy);
    copy->SetBalTypeIDPtr(hub->GetBalTypeID());
    CopyStations(*hub, *copy, false);
    return copy->GetIDPtr();
}

void CHubPicture::EditHub(const AskFunction& ask)
{
    CDS_HmHub* hub = GetHub();
    CTable* temporary = ProjectTable(kTmpHub);
    if (!hub || !temporary)
        return;
    // Everything in the table is looked at before anything goes: one question, then all or
    // nothing, so that declining keeps the other hub whole.
    const std::vector<IDPTR> present = ChildRefs(temporary);
    // An object counts as being edited when its selection information names the hub it was copied
    // from. A newly built hub without that reference is deleted without a question.
    const bool editing = std::any_of(present.begin(), present.end(), [](const IDPTR& ref) {
        const auto* infos = ref.MP ? dynamic_cast<const CSelectedInfos*>(ref.MP->GetpSelectedInfos()) : nullptr;
        return infos && !infos->GetEditedObjIDPtr().IsEmpty();
    });
    if (editing) {
        const int type = MB_YESNO | MB_ICONWARNING;
        const int answer = ask ? ask(kIdsEditOther, type) : AppServices().MessageBoxById(kIdsEditOther, type);
        if (answer != IDYES)
            return;
    }
    // Empties the table while hub is still needed as the source, so the current hub must lie
    // outside the temporary table.
    for (const IDPTR& ref : present)
        DeleteHub(ref);

    CDS_HmHub* copy = CreateHubIn(temporary);
    if (!copy)
        return;
    copy->SetBalType(hub->GetBalTypeID());
    hub->CopyHubTo(copy);
    CopyStations(*hub, *copy, true);
    // This link marks the copy as an edit for the check above. The current hub is not switched to
    // the copy; a caller that wants to work on it has to find it first.
    copy->GetSelectedInfos()->SetEditedObjIDPtr(hub->GetIDPtr());
}

int CHubPicture::GetPlugCount() const
{
    if (!GetHub())
        return 0;
    const int n = GetHub()->GetItemCount();
    // Takes the first size that holds all items: 5 items give 6 - 5 = 1 plug, 4 give none, and an
    // empty hub gives 4.
    for (int size : {4, 6, 8})
        if (size >= n)
            return size - n;
    return 0;
}

std::vector<CHubPicture::SPiece> CHubPicture::ComposePieces() const
{
    std::vector<SPiece> pieces;
    CDS_HmHub* hub = GetHub();
    if (!hub)
        return pieces;
    if (!hub->GetSupRetID().isEmpty()) {
        const auto* valve = dynamic_cast<const CDB_HubValv*>(hub->GetReturnValveIDPtr().MP);
        // The body piece is the return valve's own number, or the next one when the DpC is located
        // on the secondary side. A reference that is not a hub valve counts as 0.
        int number = valve ? valve->m_iNumber : 0;
        if (hub->GetpDpC() && hub->GetpDpC()->IsMvLocSecondary())
            ++number;
        pieces.push_back({number, 0});
    }
    const auto* connection = dynamic_cast<const CDB_MultiString*>(hub->GetStationConnectIDPtr().MP);
    const bool extension = connection && connection->GetString(3) == QLatin1String("EXTENSION");
    const int n = hub->GetItemCount();
    // Goes by position, so the picture does not depend on the order in the table. A position
    // without a station, or a station with neither plug nor valve, adds no piece.
    for (int p = 1; p <= n; ++p) {
        const auto* station = dynamic_cast<const CDS_HmHubStation*>(GetStation(p).MP);
        if (!station)
            continue;
        int number = 0;
        if (station->IsPlug()) {
            number = kPlug;
        } else if (!station->GetReturnValveIDPtr().IsEmpty()) {
            const auto* valve = dynamic_cast<const CDB_HubStaValv*>(station->GetReturnValveIDPtr().MP);
            number = valve ? valve->m_iNumber : 0;
            // The variants of a valve numbered N never collide: the extension adds 1, an actuator
            // adds 2, or 4 for the family "ACTFAM_EHRM". Extension with another actuator gives N +
            // 3, extension with that family N + 5.
            if (extension)
                number += 1;
            if (const auto* actuator = dynamic_cast<const CDB_Actuator*>(station->GetActuatorIDPtr().MP))
                number += actuator->GetFamilyIDPtr().ID == QLatin1String("ACTFAM_EHRM") ? 4 : 2;
        } else {
            continue;
        }
        pieces.push_back({number, p});
    }
    const int plugs = GetPlugCount();
    // Plugs continue the numbering after the last item: with 5 items the single plug carries label
    // 6.
    for (int i = 1; i <= plugs; ++i)
        pieces.push_back({kPlug, n + i});
    pieces.push_back({kEndPiece, 0});
    return pieces;
}

bool CHubPicture::DrawHub(QImage& out) const
{
    CDS_HmHub* hub = GetHub();
    if (!hub)
        return false;
    const bool right = hub->GetMainPipesSide() == 1;
    CEnBitmapRow row(0xFFFFFF);
    for (const SPiece& piece : ComposePieces()) {
        QImage image = m_pLibrary->Load(piece.number);
        // The upper limit matters because label numbers run into other pieces: position 10 would
        // load 7010, which is the overlay.
        if (piece.label >= 1 && piece.label <= kMaxLabels) {
            // Labels are mirrored ahead, so that they read correctly once the whole is mirrored.
            const QImage label = m_pLibrary->Load(kLabelBase + piece.label);
            PaintAt(image, right ? Mirrored(label) : label, kLabelX, kLabelY);
        }
        row.AddBitmap(image);
    }
    // Join rather than Compose, because a library without pieces leaves the row empty; the picture
    // is then null and the call still returns true.
    QImage picture = row.Join();
    // Painted on the joined row before mirroring, so its offsets count from the left of the
    // unmirrored picture and it changes sides together with the hub.
    PaintAt(picture, m_pLibrary->Load(kOverlay), kOverlayX, kOverlayY);
    if (right)
        picture = Mirrored(picture);
    out = picture;
    return true;
}

// DrawHub writes its output only when there is a hub, so without one the previous picture stays in
// m_pBitmap.
bool CHubPicture::Refresh() { return DrawHub(*m_pBitmap); }

// The limits 4 and 6 are also those by which DrawOnBitmap picks the outline; changed in one place
// only, the text and the drawing would disagree. Five stations give 0.895.
double CHubPicture::GetHubLength(int stationCount)
{
    if (stationCount <= 4)
        return 0.745;
    if (stationCount <= 6)
        return 0.895;
    return 1.045;
}

QString CHubPicture::GetDimensionText() const
{
    if (!GetHub())
        return QString();
    const CUnitDatabase* units = GetUnitDB();
    // Metres are the fallback when there is no unit database. The name is appended once, after the
    // text with all three values.
    const QString unit = units ? units->GetDefaultUnitName(PHYS_LENGTH) : QStringLiteral("m");
    auto value = [](double v) { return QString(FormatPhysValue(PHYS_LENGTH, v, false)); };
    return AppServices()
               .LoadLocalizedString(kIdsDimensions)
               .replace(QLatin1String("%1"), value(GetHubLength(StationCount())))
               .replace(QLatin1String("%2"), value(kHubWidth))
               .replace(QLatin1String("%3"), value(kHubHeight))
           + u' ' + unit;
}

bool CHubPicture::DrawOnBitmap(QImage* pOut) const
{
    if (!GetHub() || !pOut)
        return false;
    // Counts stations only, whereas GetPlugCount counts all of the hub's items.
    const int n = StationCount();
    *pOut = m_pLibrary->Load(n <= 4 ? kOutline4 : n <= 6 ? kOutline6 : kOutline8);
    // Fonts need the GUI application; a program without one gets the outline alone.
    if (pOut->isNull() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return true;
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    // A size in pixels keeps the text in proportion to the outline, whatever resolution the image
    // file states.
    font.setPixelSize(38);
    font.setWeight(QFont::Normal);
    QPainter p(pOut);
    p.setFont(font);
    p.setPen(Qt::black);
    // The lower bound of 1 keeps the rectangle valid for a small outline: a width of 60 would
    // otherwise give 60 - 100 = -40.
    p.drawText(QRect(kTextX, kTextY, std::max(1, pOut->width() - kTextX), std::max(1, pOut->height() - kTextY)),
               Qt::AlignLeft | Qt::AlignTop, GetDimensionText());
    return true;
}
