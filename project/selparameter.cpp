/*
 * Keeps the column widths of lists in the profile settings and gives selection-parameter records
 * their shared reading helpers. The widths form a tree: a container owns windows, a window owns
 * sheets, and a sheet maps columns to widths. In the current layout the container value lists only
 * window IDs, and each window has a value of its own with its sheets inline. Reading falls back to
 * one older value that holds everything in sequence. The record class passes registry calls to its
 * container, if it has one, and supplies the version check and error reports for record streams.
 */
#include "project/selparameter.h"

#include "core/binstream.h"
#include "core/database.h"
#include "core/readreport.h"
#include "core/table.h"
#include "platform/settings.h"
#include "project/datastruct.h"
#include "project/pipetable.h"
#include "project/techparam.h"

namespace {
// The mere presence of this value selects the current layout, even when it lists no window; the
// older value is read only when this one is absent.
const QString kContainerValue = QStringLiteral("CW_Container");
const QString kLegacyValue = QStringLiteral("ColumnWidth");
// Windows 0 to 5 had an entry in the older value.
constexpr int kLegacyWindows = 6;

// The value's bytes; empty when absent.
CBinIStream ValueStream(const QString& section, const QString& name, bool& present)
{
    const std::optional<QByteArray> bytes = settings::GetProfileBinary(section, name);
    // An absent value and an empty one both give an empty stream; only this flag tells them apart.
    present = bytes.has_value();
    return CBinIStream(bytes.value_or(QByteArray()));
}
} // namespace

using Base = CDS_SelParameterBase;

// ---- Sheet -------------------------------------------------------------------------------------

bool Base::CCWSheet::Read(CBinIStream& in)
{
    quint16 version = 0;
    if (!in.ReadU16(version))
        return false;
    m_usLayoutVersion = version;
    for (;;) {
        quint16 column = 0;
        qint32 width = 0;
        if (!in.ReadU16(column))
            return false;
        // The end mark stands where a column number would and has no width after it, so it must be
        // tested before the width is read. For the same reason no column may carry that number.
        if (column == kEndMark)
            return true;
        if (!in.ReadI32(width))
            return false;
        // Stored as it is read: if the stream breaks off later, the widths up to that point
        // remain.
        m_mapWidths[column] = width;
    }
}

bool Base::CCWSheet::ReadLegacy(CBinIStream& in)
{
    qint32 count = 0;
    // A pair takes two 4-byte integers, so 4 columns need 32 bytes. With the whole block checked
    // here, the reads in the loop need no test of their own.
    if (!in.ReadI32(count) || count < 0 || qint64(count) * 8 > in.Remaining())
        return false;
    for (qint32 i = 0; i < count; ++i) {
        qint32 column = 0, width = 0;
        in.ReadI32(column);
        in.ReadI32(width);
        m_mapWidths[quint16(column)] = width;
    }
    // The older value carries no layout version, so the sheet is given the constant reserved for
    // it, and Write passes that on.
    m_usLayoutVersion = kLegacyLayoutVersion;
    return true;
}

void Base::CCWSheet::Write(CBinOStream& out) const
{
    out.WriteU16(m_usLayoutVersion);
    for (const auto& [column, width] : m_mapWidths) {
        out.WriteU16(column);
        out.WriteI32(width);
    }
    out.WriteU16(kEndMark);
}

// ---- Window ------------------------------------------------------------------------------------

QString Base::CCWWindow::ValueName(quint16 windowID)
{
    // The ID is written in upper-case hexadecimal: window 26 becomes "CW_Window_1A". Changing the
    // form would cut the link to widths already stored.
    return QStringLiteral("CW_Window_") + QString::number(windowID, 16).toUpper();
}

Base::CCWSheet* Base::CCWWindow::CreateSheet(quint16 sheetID) { return new CCWSheet(sheetID); }

// The window keeps ownership of the sheet it returns. Null means that the sheet does not exist and
// was not to be created, or that CreateSheet gave none; in neither case is an entry left in the
// map.
Base::CCWSheet* Base::CCWWindow::GetCWSheet(quint16 sheetID, bool create)
{
    if (auto it = m_mapSheets.find(sheetID); it != m_mapSheets.end())
        return it->second.get();
    if (!create)
        return nullptr;
    CCWSheet* sheet = CreateSheet(sheetID);
    if (sheet)
        m_mapSheets[sheetID].reset(sheet);
    return sheet;
}

void Base::CCWWindow::Read(const QString& section)
{
    bool present = false;
    CBinIStream in = ValueStream(section, ValueName(m_usWindowID), present);
    quint16 sheetID = 0;
    // A missing value gives an empty stream, so the first read fails and the window simply stays
    // as it was.
    while (in.ReadU16(sheetID) && sheetID != kEndMark) {
        CCWSheet* sheet = GetCWSheet(sheetID, true);
        // Sheets follow one another without a length, so after a failed sheet the start of the
        // next is unknown and reading has to stop. Sheets read before it are kept.
        if (!sheet || !sheet->Read(in))
            break;
    }
}

bool Base::CCWWindow::ReadLegacy(CBinIStream& in, qint32 sheetCount)
{
    // Every sheet takes at least its ID and its column count.
    if (sheetCount < 0 || qint64(sheetCount) * 8 > in.Remaining())
        return false;
    for (qint32 i = 0; i < sheetCount; ++i) {
        qint32 sheetID = 0;
        if (!in.ReadI32(sheetID))
            return false;
        CCWSheet* sheet = GetCWSheet(quint16(sheetID), true);
        if (!sheet || !sheet->ReadLegacy(in))
            return false;
    }
    return true;
}

void Base::CCWWindow::Write(const QString& section) const
{
    CBinOStream out;
    for (const auto& [sheetID, sheet] : m_mapSheets) {
        out.WriteU16(sheetID);
        sheet->Write(out);
    }
    // Written even for a window without sheets, so its value is never empty.
    out.WriteU16(kEndMark);
    settings::WriteProfileBinary(section, ValueName(m_usWindowID), out.Data());
}

// ---- Container ---------------------------------------------------------------------------------

Base::CCWWindow* Base::CCWContainer::CreateWindow(quint16 windowID) { return new CCWWindow(windowID); }

Base::CCWWindow* Base::CCWContainer::GetCWWindow(quint16 windowID, bool create)
{
    if (auto it = m_mapWindows.find(windowID); it != m_mapWindows.end())
        return it->second.get();
    if (!create)
        return nullptr;
    CCWWindow* window = CreateWindow(windowID);
    if (window)
        m_mapWindows[windowID].reset(window);
    return window;
}

void Base::CCWContainer::Clear()
{
    // Destroys the windows and their sheets. Pointers obtained from GetCWWindow or GetCWSheet must
    // therefore not be kept across a Clear or a Read of the container.
    m_mapWindows.clear();
    m_bNewFormat = false;
}

void Base::CCWContainer::Read(const QString& section)
{
    Clear();
    bool present = false;
    CBinIStream in = ValueStream(section, kContainerValue, present);
    if (present) {
        quint16 windowID = 0;
        while (in.ReadU16(windowID) && windowID != kEndMark) {
            // A window that cannot be created is skipped without ending the loop: the list holds
            // only IDs, so the position in it stays right.
            if (CCWWindow* window = GetCWWindow(windowID, true))
                window->Read(section);
        }
        m_bNewFormat = true;
        return;
    }
    CBinIStream legacy = ValueStream(section, kLegacyValue, present);
    if (!present)
        return;
    // The older value has no window IDs; the position gives the window. The sequence -1, 2 means
    // nothing for window 0 and two sheets for window 1, whose data follow at once.
    for (int windowID = 0; windowID < kLegacyWindows; ++windowID) {
        qint32 sheetCount = 0;
        if (!legacy.ReadI32(sheetCount))
            return;
        if (sheetCount == -1)
            continue;
        CCWWindow* window = GetCWWindow(quint16(windowID), true);
        // The windows share one stream, so a failure loses the place for those that follow.
        // Earlier windows keep their widths.
        if (!window || !window->ReadLegacy(legacy, sheetCount))
            return;
    }
}

void Base::CCWContainer::Write(const QString& section) const
{
    CBinOStream out;
    for (const auto& [windowID, window] : m_mapWindows) {
        out.WriteU16(windowID);
        window->Write(section);
    }
    out.WriteU16(kEndMark);
    // From now on Read finds this value and no longer looks at the older one, which is left as it
    // is.
    settings::WriteProfileBinary(section, kContainerValue, out.Data());
}

// ---- Record ------------------------------------------------------------------------------------

CDS_SelParameterBase::CDS_SelParameterBase(int kind, CDataBase* pDB, const QString& ID) : CData(pDB, ID), m_iKind(kind)
{
}

CDS_SelParameterBase::~CDS_SelParameterBase() = default;

void CDS_SelParameterBase::WriteToRegistry()
{
    if (m_pCWContainer)
        m_pCWContainer->Write(m_strSectionName);
}

void CDS_SelParameterBase::ReadFromRegistry()
{
    if (m_pCWContainer)
        m_pCWContainer->Read(m_strSectionName);
}

CDS_SelParameterBase::CCWWindow* CDS_SelParameterBase::GetCWWindow(quint16 windowID, bool create)
{
    // A record without a container gives null even when creation is asked for, so callers must
    // test the result.
    return m_pCWContainer ? m_pCWContainer->GetCWWindow(windowID, create) : nullptr;
}

// Replaces the ID in place and returns the same string. An ID is kept only if it names a
// selectable table among the pipe series; otherwise the default series of the project's technical
// parameters takes its place, or an empty text when there are none.
QString& CDS_SelParameterBase::CheckPipeSeries(QString& ID) const
{
    if (!ID.isEmpty()) {
        CDataBase* pipes = GetUserPipeDatabase() ? GetUserPipeDatabase() : GetCatalogueDatabase();
        CTable* table = GetPipeTable(pipes, false);
        const CData* series = table ? table->Get(ID) : nullptr;
        if (series && series->IsTable() && series->IsSelectable(1))
            return ID;
    }
    const CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(GetDB());
    // Cut to the capacity of a binary ID field. The default itself is not looked up in the pipe
    // table.
    ID = tech ? tech->GetDefaultPipeSerieID().left(kBinIDCapacity) : QString();
    return ID;
}

bool CDS_SelParameterBase::ReadRecordStart(CBinIStream& in, quint8 highest, quint8& version)
{
    if (!in.ReadU8(version))
        return false;
    // With a highest version of 3, versions 1 to 3 pass, while 0 and 4 are reported and refused.
    // The accepted number goes back to the caller, which needs it to choose the layout of the
    // fields after the common CData part.
    if (version == 0 || version > highest) {
        in.Report().Add(0, QStringLiteral("%1 %2: record version %3 is not one this program reads")
                               .arg(GetClassName(), GetID()).arg(version),
                        EReadSeverity::Error);
        return false;
    }
    return CData::Read(in);
}

bool CDS_SelParameterBase::ReportCut(CBinIStream& in) const
{
    in.Report().Add(0, QStringLiteral("%1 %2: the record is cut short").arg(GetClassName(), GetID()), EReadSeverity::Error);
    // Always false, so a reader can end with "return ReportCut(in)".
    return false;
}

bool CDS_SelParameterBase::ReportBadText(CBinIStream& in, int capacity) const
{
    in.Report().Add(0, QStringLiteral("%1 %2: a text is longer than %3 characters or the record is cut short")
                           .arg(GetClassName(), GetID()).arg(capacity),
                    EReadSeverity::Error);
    return false;
}
