#pragma once
// The user's print layout: which fields of each product family appear in printed lists
// (CDB_PageField), and the page header and footer with the parts of the printout
// (CDB_PageSetup). Both live in the user database and in projects.

#include "catalogue/logfont.h"
#include "catalogue/values.h"

#include <QString>

// One printable field each; the names with the same stem form groups.
enum PageField_enum : int {
    epfNONE = 0,
    epfFIRSTREF = 1,
    epfSECONDREF = 2,
    epfWATERINFO = 3,
    epfSEPARATORAIRVENTINFO = 4,
    epfSEPARATORAIRVENTINFOPRODUCT = 5,
    epfSEPARATORAIRVENTINFOPRODUCTNAME = 6,
    epfSEPARATORAIRVENTINFOPRODUCTDPP = 7,
    epfSEPARATORAIRVENTINFOPRODUCTSIZE = 8,
    epfSEPARATORAIRVENTINFOPRODUCTCONNECTION = 9,
    epfSEPARATORAIRVENTINFOPRODUCTVERSION = 10,
    epfSEPARATORAIRVENTINFOPRODUCTPN = 11,
    epfSEPARATORAIRVENTTECHINFO = 12,
    epfSEPARATORAIRVENTTECHINFOFLOW = 13,
    epfSEPARATORAIRVENTTECHINFODP = 14,
    epfORVATOINFO = 15,
    epfORVATOINFOPRODUCT = 16,
    epfORVATOINFOPRODUCTNAME = 17,
    epfORVATOINFOPRODUCTCONNECTION = 18,
    epfORVATOINFOPRODUCTNOMINALVOLUME = 19,
    epfORVATOINFOPRODUCTMAXPRESSURE = 20,
    epfORVATOINFOPRODUCTTEMPRANGE = 21,
    epfORVATOINFOPRODUCTWEIGHT = 22,
    epfORVATOINFOPRODUCTMAXWEIGHT = 23,
    epfDROMELINFO = 24,
    epfDROMELINFOPRODUCT = 25,
    epfDROMELINFOPRODUCTNAME = 26,
    epfDROMELINFOPRODUCTPS = 27,
    epfDROMELINFOPRODUCTPOWER = 28,
    epfDROMELINFOPRODUCTSUPPLYVOLTAGE = 29,
    epfWATERMAKEUPINFO = 30,
    epfWATERMAKEUPINFOPRODUCT = 31,
    epfWATERMAKEUPINFOPRODUCTNAME = 32,
    epfWATERMAKEUPINFOPRODUCTFUNCTIONS = 33,
    epfWATERMAKEUPINFOPRODUCTCAPACITY = 34,
    epfWATERMAKEUPINFOPRODUCTHEIGHT = 35,
    epfWATERMAKEUPINFOPRODUCTWEIGHT = 36,
    epfBVINFO = 37,
    epfBVINFOPRODUCT = 38,
    epfBVINFOPRODUCTNAME = 39,
    epfBVINFOPRODUCTSIZE = 40,
    epfBVINFOPRODUCTCONNECTION = 41,
    epfBVINFOPRODUCTVERSION = 42,
    epfBVINFOPRODUCTPN = 43,
    epfBVTECHINFO = 44,
    epfBVTECHINFOFLOW = 45,
    epfBVTECHINFODP = 46,
    epfBVTECHINFOSETTING = 47,
    epfDPCINFO = 48,
    epfDPCINFOPRODUCT = 49,
    epfDPCINFOPRODUCTNAME = 50,
    epfDPCINFOPRODUCTSIZE = 51,
    epfDPCINFOPRODUCTCONNECTION = 52,
    epfDPCINFOPRODUCTVERSION = 53,
    epfDPCINFOPRODUCTDPLRANGE = 54,
    epfDPCINFOPRODUCTPN = 55,
    epfDPCTECHINFO = 56,
    epfDPCTECHINFOFLOW = 57,
    epfDPCTECHINFO2NDDP = 58,
    epfDPCTECHINFOHMIN = 59,
    epfDPCTECHINFOCONNECTSCHEME = 60,
    epfDPCTECHINFOAUTHORITY = 61,
    epfDPCTECHINFOSETTING = 62,
    epfDPCBCVINFO = 63,
    epfDPCBCVINFOPRODUCT = 64,
    epfDPCBCVINFOPRODUCTNAME = 65,
    epfDPCBCVINFOPRODUCTSIZE = 66,
    epfDPCBCVINFOPRODUCTCONNECTION = 67,
    epfDPCBCVINFOPRODUCTVERSION = 68,
    epfDPCBCVINFOPRODUCTDPLRANGE = 69,
    epfDPCBCVINFOPRODUCTPN = 70,
    epfDPCBCVTECHINFO = 71,
    epfDPCBCVTECHINFOFLOW = 72,
    epfDPCBCVTECHINFODPMIN = 73,
    epfDPCBCVTECHINFOSETTING = 74,
    epfDPCBCVTECHINFOHMIN = 75,
    epfRESERVED76 = 76,
    epfRESERVED77 = 77,
    epfRESERVED78 = 78,
    epfRESERVED79 = 79,
    epfRESERVED80 = 80,
    epfRESERVED81 = 81,
    epfRESERVED82 = 82,
    epfRESERVED83 = 83,
    epfRESERVED84 = 84,
    epfRESERVED85 = 85,
    // The shut-off valve fields stored in 77 to 85.
    epfSVINFOPRODUCT = 77,
    epfSVINFOPRODUCTNAME = 78,
    epfSVINFOPRODUCTSIZE = 79,
    epfSVINFOPRODUCTCONNECTION = 80,
    epfSVINFOPRODUCTVERSION = 81,
    epfSVINFOPRODUCTPN = 82,
    epfSVTECHINFO = 83,
    epfSVTECHINFOFLOW = 84,
    epfSVTECHINFODP = 85,
    epfRD7INFO = 86,
    epfRD7INFOPRODUCT = 87,
    epfRD7INFOPRODUCTNAME = 88,
    epfRD7INFOPRODUCTSIZE = 89,
    epfRD7INFOPRODUCTCONNECTION = 90,
    epfRD7INFOPRODUCTVERSION = 91,
    epfRD7INFOPRODUCTPN = 92,
    epfRD7TECHINFO = 93,
    epfRD7TECHINFOFLOW = 94,
    epfRD7TECHINFODP = 95,
    epfRD7TECHINFOSETTING = 96,
    epfRD7TECHINFODPTOT = 97,
    epfRD7TECHINFOCONNECTSCHEME = 98,
    epfRD7TECHINFODPMIN = 99,
    epfRD7TECHINFOFLOWRANGE = 100,
    epfRD7RADINFO = 101,
    epfRD7RADINFOREQPOW = 102,
    epfRD7RADINFOINSTPOW = 103,
    epfRD7RADINFOTROOM = 104,
    epfRD7RADINFOTSUPPLY = 105,
    epfRD7RADINFODELTAT = 106,
    epfDSINFO = 107,
    epfDSINFOPRODUCT = 108,
    epfDSINFOPRODUCTNAME = 109,
    epfDSINFOPRODUCTSIZE = 110,
    epfDSINFOPRODUCTCONNECTION = 111,
    epfDSINFOPRODUCTVERSION = 112,
    epfDSINFOPRODUCTPN = 113,
    epfPDINFO = 114,
    epfPDINFOPRODUCT = 115,
    epfPDINFOPRODUCTNAME = 116,
    epfPDINFOPRODUCTSIZE = 117,
    epfARTICLE = 118,
    epfPIPEINFO = 119,
    epfPIPENAME = 120,
    epfPIPESIZE = 121,
    epfPIPEWATERU = 122,
    epfPIPEDP = 123,
    epfQUANTITY = 124,
    epfSALEINFO = 125,
    epfSALEUNITPRICE = 126,
    epfSALETOTALPRICE = 127,
    epfREMARK = 128,
    epfDPCTECHINFODPMIN = 129,
    epfDSTECHINFO = 130,
    epfPDTECHINFO = 131,
    epfNU1 = 132,
    epfNU2 = 133,
    epfCVINFO = 134,
    epfCVINFOPRODUCT = 135,
    epfCVINFOPRODUCTNAME = 136,
    epfCVINFOPRODUCTKV = 137,
    epfCVINFOPRODUCTBDYMATERIAL = 138,
    epfCVINFOPRODUCTCONNECTION = 139,
    epfCVINFOPRODUCTVERSION = 140,
    epfCVINFOPRODUCTPN = 141,
    epfCVTECHINFO = 142,
    epfCVTECHINFOFLOW = 143,
    epfCVTECHINFODP = 144,
    epfCVTECHINFOSETTING = 145,
    epfLAST = 146
};

struct PageField_struct {
    static constexpr int kFieldCount = epfLAST;
    // True when the field is printed.
    quint8 m_arFields[kFieldCount] = {};
};

class CDB_PageField : public CDB_String, public PageField_struct {
    TV_DECLARE_CLASS(CDB_PageField)
public:
    CDB_PageField(CDataBase* pDB, const QString& ID);

    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;

    bool GetField(PageField_enum field) const;
    // The flags alone are compared, not the text.
    bool IsSame(const CDB_PageField* pOther) const;
    // 1 and 2 print everything but epfNONE; 3 and 4 leave out some technical fields; any
    // other number clears every flag. Marks the database modified.
    void SetPreset(int preset);

protected:
    void MarkModified();
};

// One of the four header and footer slots.
struct PageSlot_struct {
    static constexpr int kMaxText = 250;

    double m_dMargin = 0.01; // metres
    QString m_Text;
    LogFont_struct m_Font;
    qint32 m_iAlignment = 0;
    qint32 m_iColor = 0; // as stored: 0x00BBGGRR

    bool operator==(const PageSlot_struct& o) const = default;
};

struct PageSetup_struct {
    static constexpr int kMaxTitle = 39;
    static constexpr int kOptionCount = 3;
    static constexpr int kInfoCount = 7;
    static constexpr int kPartCount = 14;
    static constexpr int kSlotCount = 4;

    QString m_Title;
    qint32 m_arOptions[kOptionCount] = {0, 0, 0};
    quint8 m_bLogo = 1;
    quint8 m_bFirstPageLogo = 1;
    quint8 m_bFirstPageDifferent = 0;
    // Project information: 0 date, 1 the user's references, 2 the user's other information,
    // 3 project name and reference, 4 customer and contact references, 5 project comments,
    // 6 whether project information is printed at all.
    quint8 m_arInfo[kInfoCount] = {1, 1, 1, 1, 1, 1, 1};
    // The lists the print dialog prints: 0 air vents and separators, 1 pressure maintenance,
    // 2 balancing valves, 3 differential-pressure controllers, 4 combined differential-pressure,
    // control and balancing valves, 5 control valves with actuators, 6 shut-off valves,
    // 7 thermostatic radiator valves, 8 hubs, 9 partially defined items, 10 pipes, 11 (not
    // offered), 12 articles, 13 tender texts.
    quint8 m_arParts[kPartCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    PageSlot_struct m_arSlots[kSlotCount];
};

class CDB_PageSetup : public CDB_PageField, public PageSetup_struct {
    TV_DECLARE_CLASS(CDB_PageSetup)
public:
    CDB_PageSetup(CDataBase* pDB, const QString& ID) : CDB_PageField(pDB, ID) {}

    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;

    // Each setter stores the value and marks the database modified when it changes; indexes
    // outside their range change nothing.
    void SetTitle(const QString& title);
    void SetOption(int index, int value);
    void SetLogo(bool flag);
    void SetFirstPageLogo(bool flag);
    void SetFirstPageDifferent(bool flag);
    void SetMargin(int index, double value);
    void SetText(int index, const QString& text);
    void SetFont(int index, const LogFont_struct& font);
    void SetAlignment(int index, int code);
    void SetFontColor(int index, int color);
    // One of the kInfoCount project-information flags.
    void SetInfoShown(int index, bool flag);

    const QString& GetTitle() const { return m_Title; }
    int GetOption(int index) const;
    bool IsLogo() const { return m_bLogo != 0; }
    bool IsFirstPageLogo() const { return m_bFirstPageLogo != 0; }
    bool IsFirstPageDifferent() const { return m_bFirstPageDifferent != 0; }
    bool IsInfoShown(int index) const;
    double GetMargin(int index) const;
    QString GetText(int index) const;
    LogFont_struct GetFont(int index) const;
    int GetAlignment(int index) const;
    int GetFontColor(int index) const;

    // Whether a part is printed: the stored flag, unless the installation does not offer the
    // product family of the part (then false). False above 13.
    bool IsFieldShown(int index) const;

    // Copies everything but the text into the target; its database is marked modified when
    // anything changes.
    void CopyTo(CDB_PageSetup* pTarget) const;

private:
    static bool ValidSlot(int index) { return index >= 0 && index < kSlotCount; }
};
