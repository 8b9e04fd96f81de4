#pragma once
// The common base of the remembered selection choices (PARAM_INDSEL, PARAM_BATCHSEL): the name
// of the profile section the record lives in, its kind (0 individual, 1 batch) and the store of
// the column widths of its grids, per window and per sheet. The store lives in the profile only
// (binary values of the section), never in the project file.
//
// Invariant: the record owns its container, the container its windows, each window its sheets.
// Profile values are outside input: a read stops at a terminator, at the end of the data or at a
// count the bytes left cannot hold, and keeps what it read before.
//
// Profile layout (little-endian): "CW_Container" the window IDs ascending, then u16 0xFFFF;
// "CW_Window_%X" (upper-case hexadecimal ID) per sheet ascending u16 sheet ID and the sheet
// record, then u16 0xFFFF; sheet record u16 layout version, per column ascending u16 column ID
// and i32 width, then u16 0xFFFF. The older "ColumnWidth" value is read only without
// "CW_Container".

#include "core/data.h"

#include <QString>
#include <map>
#include <memory>

class CBinIStream;
class CBinOStream;

class CDS_SelParameterBase : public CData {
public:
    static constexpr quint16 kEndMark = 0xFFFF;
    // The layout version of widths converted from the older "ColumnWidth" value.
    static constexpr quint16 kLegacyLayoutVersion = 1;

    class CCWSheet {
    public:
        // Layout version 0xFFFF until read.
        explicit CCWSheet(quint16 sheetID) : m_usSheetID(sheetID) {}
        virtual ~CCWSheet() = default;
        CCWSheet(const CCWSheet&) = delete;
        CCWSheet& operator=(const CCWSheet&) = delete;

        // The sheet record from the window's value; false when the rest of the value cannot be
        // trusted (the window then stops). What was read stays.
        virtual bool Read(CBinIStream& in);
        // The older form: i32 column count, then pairs of i32 column ID and i32 width; layout
        // version 1. False for a count the bytes left cannot hold (nothing kept of this sheet).
        virtual bool ReadLegacy(CBinIStream& in);
        virtual void Write(CBinOStream& out) const;

        quint16 GetSheetID() const { return m_usSheetID; }
        quint16 GetLayoutVersion() const { return m_usLayoutVersion; }
        void SetLayoutVersion(quint16 v) { m_usLayoutVersion = v; }
        // Column ID -> width in pixels.
        std::map<quint16, qint32>& GetWidths() { return m_mapWidths; }
        const std::map<quint16, qint32>& GetWidths() const { return m_mapWidths; }

    protected:
        quint16 m_usSheetID;
        quint16 m_usLayoutVersion = 0xFFFF;
        std::map<quint16, qint32> m_mapWidths;
    };

    class CCWWindow {
    public:
        explicit CCWWindow(quint16 windowID = 0xFFFF) : m_usWindowID(windowID) {}
        virtual ~CCWWindow() = default;
        CCWWindow(const CCWWindow&) = delete;
        CCWWindow& operator=(const CCWWindow&) = delete;

        // Its "CW_Window_%X" value of the section; an absent value leaves it without sheets.
        virtual void Read(const QString& section);
        // sheetCount sheets of the older value, each i32 sheet ID and the sheet's older form.
        // False when the value ends or holds a count its bytes cannot hold.
        virtual bool ReadLegacy(CBinIStream& in, qint32 sheetCount);
        virtual void Write(const QString& section) const;
        // A new sheet of this window's kind, not yet entered.
        virtual CCWSheet* CreateSheet(quint16 sheetID);

        // The sheet of that ID; created and entered when absent and create is true, else null.
        CCWSheet* GetCWSheet(quint16 sheetID, bool create);
        quint16 GetWindowID() const { return m_usWindowID; }
        const std::map<quint16, std::unique_ptr<CCWSheet>>& GetSheets() const { return m_mapSheets; }
        // "CW_Window_" and the ID in upper-case hexadecimal without leading zeros.
        static QString ValueName(quint16 windowID);

    protected:
        quint16 m_usWindowID;
        std::map<quint16, std::unique_ptr<CCWSheet>> m_mapSheets;
    };

    class CCWContainer {
    public:
        CCWContainer() = default;
        virtual ~CCWContainer() = default;
        CCWContainer(const CCWContainer&) = delete;
        CCWContainer& operator=(const CCWContainer&) = delete;

        // Replaces the whole content from the section: "CW_Container" (new format) when present,
        // else the older "ColumnWidth" (windows 0 to 5, a count of -1 for no window).
        virtual void Read(const QString& section);
        // "CW_Container" and one "CW_Window_%X" per window.
        virtual void Write(const QString& section) const;
        // A new window of this container's kind, not yet entered.
        virtual CCWWindow* CreateWindow(quint16 windowID);

        // The window of that ID; created and entered when absent and create is true, else null.
        CCWWindow* GetCWWindow(quint16 windowID, bool create);
        // Deletes every window and clears the new-format flag.
        void Clear();
        bool IsNewFormat() const { return m_bNewFormat; }
        const std::map<quint16, std::unique_ptr<CCWWindow>>& GetWindows() const { return m_mapWindows; }

    protected:
        std::map<quint16, std::unique_ptr<CCWWindow>> m_mapWindows;
        bool m_bNewFormat = false;
    };

    // Empty section name, no container.
    CDS_SelParameterBase(int kind, CDataBase* pDB, const QString& ID);
    ~CDS_SelParameterBase() override;

    // The container writes or reads its values of the section first; the records add their own.
    virtual void WriteToRegistry();
    virtual void ReadFromRegistry();

    // Null without container, else CCWContainer::GetCWWindow.
    CCWWindow* GetCWWindow(quint16 windowID, bool create);
    CCWContainer* GetCWContainer() const { return m_pCWContainer.get(); }
    const QString& GetSectionName() const { return m_strSectionName; }
    int GetKind() const { return m_iKind; }

protected:
    // The record's version byte, 1 to highest, and the CData part; false (reported) otherwise.
    bool ReadRecordStart(CBinIStream& in, quint8 highest, quint8& version);
    // Reports a text over its capacity or a record cut short; returns false.
    bool ReportBadText(CBinIStream& in, int capacity) const;
    // Reports a field the record ends before; returns false.
    bool ReportCut(CBinIStream& in) const;
    // The pipe-series check of both records: the ID unchanged when the PIPE_TAB of the user pipe
    // database (the catalogue's without one) holds it as a selectable series, else the
    // default pipe series of the record's project technical parameters, 23 characters at most.
    QString& CheckPipeSeries(QString& ID) const;
    void SetSectionName(const QString& name) { m_strSectionName = name; }
    void SetCWContainer(std::unique_ptr<CCWContainer> pContainer) { m_pCWContainer = std::move(pContainer); }

private:
    std::unique_ptr<CCWContainer> m_pCWContainer;
    QString m_strSectionName;
    int m_iKind;
};
