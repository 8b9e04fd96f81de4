#pragma once
// The selection records of older project files: CDS_SelThing and its kinds (hydronic thing,
// balancing valve, Dp controller, direct selection, radiator set). They are read in every
// version they were written in, survive a save and a copy until the conversion of older project
// contents turns them into current records, and are compared for the lists.
//
// Invariant: every text holds at most its limit (the setters cut, the readers refuse longer
// texts), so a written record always reads back. Product references are catalogue IDs, followed
// afresh on use; an ID the catalogue no longer holds stays as text. Each constructor marks its
// database modified; every setter marks it only when the value changes. Values SI.

#include "project/waterchar.h"

class CDB_Product;

// A catalogue ID followed afresh: the object when the catalogue holds it, else the ID alone (no
// catalogue installed, or a product withdrawn); empty for an empty ID.
IDPTR FollowCatalogueID(const QString& ID);

class CDS_SelThing : public CDS_WaterCharacteristic {
    TV_DECLARE_CLASS(CDS_SelThing)
public:
    static constexpr quint8 kVersion = 3;
    static constexpr int kMaxShortText = 15;
    static constexpr int kMaxReference = 38;
    static constexpr int kMaxRemark = 148;
    // The eight texts that versions before the current one carry and the readers drop.
    static constexpr int kMaxDroppedText = 1023;

    CDS_SelThing(CDataBase* pDB, const QString& ID);

    // Nothing for a target that is not a CDS_SelThing; the target's row number becomes 0.
    void Copy(CData* pTarget) const override;
    // Keys 1 and 2 the references, 39 product names, 40 product sizes (0 when either has none),
    // 118 article numbers (local ones while both local switches are on, then 0 unless both
    // products are catalogue products), 124 quantity, 126 price; other keys and other objects
    // the base's comparison.
    int Compare(const CData* pOther, int key) const override;
    void DropReferences() override {}
    // u8 3; the fluid record; module link; product ID; references; i32 quantity; f64 price;
    // remark; i32 row number; texts B, C, A.
    void Write(CBinOStream& out) const override;
    // Versions 1 to 3 (1 and 2 carry eight dropped texts after the product ID, 1 has no module
    // link and no texts A-C). False for another version, a fluid record that does not read, a
    // text over its limit or a short stream.
    bool Read(CBinIStream& in) override;

    // The product followed in the catalogue; empty when unset.
    IDPTR GetIDPtr() const;
    const QString& GetProductID() const { return m_ProductID; }
    CDB_Product* GetProduct() const;
    // Empty resets the product, an equal ID changes nothing.
    void SetProductID(const QString& ID);

    // Field by field into the fluid record, each only when it differs.
    void CopyFluidTo(CWaterChar& target) const;
    // The reverse: this record takes the fluid, marking the database on each change.
    void SetFluid(const CWaterChar& fluid);

    const QString& GetModuleLink() const { return m_ModuleLink; }
    const QString& GetTextA() const { return m_TextA; }
    const QString& GetTextB() const { return m_TextB; }
    const QString& GetTextC() const { return m_TextC; }
    const QString& GetReference(int index) const { return index == 0 ? m_Reference1 : m_Reference2; }
    int GetQuantity() const { return m_iQuantity; }
    double GetPrice() const { return m_dPrice; }
    const QString& GetRemark() const { return m_Remark; }
    int GetTmpIndex() const { return m_iTmpIndex; }
    int GetRowNumber() const { return m_iRowNumber; }
    // A text longer than its limit is cut.
    void SetModuleLink(const QString& text) { Assign(m_ModuleLink, text.left(kMaxIDLength)); }
    void SetTextA(const QString& text) { Assign(m_TextA, text.left(kMaxShortText)); }
    void SetTextB(const QString& text) { Assign(m_TextB, text.left(kMaxShortText)); }
    void SetTextC(const QString& text) { Assign(m_TextC, text.left(kMaxShortText)); }
    void SetReference(int index, const QString& text)
    {
        Assign(index == 0 ? m_Reference1 : m_Reference2, text.left(kMaxReference));
    }
    void SetQuantity(int n) { Assign(m_iQuantity, n); }
    void SetPrice(double v) { Assign(m_dPrice, v); }
    void SetRemark(const QString& text) { Assign(m_Remark, text.left(kMaxRemark)); }
    // Not stored; no mark.
    void SetTmpIndex(int i) { m_iTmpIndex = i; }
    void SetRowNumber(int n) { Assign(m_iRowNumber, n); }

protected:
    template <typename T>
    void Assign(T& member, const T& value)
    {
        if (member != value) {
            member = value;
            Mark();
        }
    }
    void Mark() const;
    // A catalogue ID into the member: false when a non-empty ID equals it, else stored and
    // marked. The ID setters of the kinds share it.
    void AssignID(QString& member, const QString& ID);
    // The eight texts of older versions, read and dropped.
    bool SkipDroppedTexts(CBinIStream& in) const;
    // A text of at most the limit, reported with the record's name when it does not read.
    bool ReadLimited(CBinIStream& in, QString& text, int limit) const;
    bool RefuseVersion(CBinIStream& in, int version) const;

private:
    QString m_ProductID;
    QString m_ModuleLink;
    QString m_TextA;
    QString m_TextB;
    QString m_TextC;
    QString m_Reference1;
    QString m_Reference2;
    qint32 m_iQuantity = 0;
    double m_dPrice = 0;
    QString m_Remark;
    int m_iTmpIndex = 0;
    qint32 m_iRowNumber = 0;
};

// The hydronic values of an older selection. The pipe is named by its two names; the three
// pipe values and flags are those of the current pipe record.
struct SelHydroThing_struct {
    static constexpr int kMaxPipeName = 63;
    static constexpr int kMaxPipeSeriesName = 31;

    double m_dQ = 0;
    double m_dDp2 = 0; // the second pressure value
    double m_dSetting = 0;
    quint8 m_ucSwitch1 = 0;
    quint8 m_ucSwitch2 = 0;
    QString m_PipeName;
    QString m_PipeSeriesName;
    double m_dLinDp = 0;
    quint8 m_ucLinDpFlag = 0;
    double m_dU = 0;
    quint8 m_ucUFlag = 0;
    quint8 m_ucTpFlag = 0;

    bool operator==(const SelHydroThing_struct&) const = default;
};

class CDS_SelHydroThing : public CDS_SelThing, public SelHydroThing_struct {
    TV_DECLARE_CLASS(CDS_SelHydroThing)
public:
    static constexpr quint8 kVersion = 1;

    CDS_SelHydroThing(CDataBase* pDB, const QString& ID);

    void Copy(CData* pTarget) const override;
    void DropReferences() override {}
    // u8 1; the CDS_SelThing record; f64 flow, second pressure, setting; u8 switches 1 and 2;
    // pipe name; pipe-series name; f64 linear Dp; u8 its flag; f64 velocity; u8 its flag; u8
    // temperature flag.
    void Write(CBinOStream& out) const override;
    // Version 1 only.
    bool Read(CBinIStream& in) override;

    // Cut to their limits.
    void SetPipeNames(const QString& pipe, const QString& series);
};

struct SelManBv_struct {
    double m_dManBv1 = 0;
    double m_dManBv2 = 0;

    bool operator==(const SelManBv_struct&) const = default;
};

class CDS_SelManBv : public CDS_SelHydroThing, public SelManBv_struct {
    TV_DECLARE_CLASS(CDS_SelManBv)
public:
    static constexpr quint8 kVersion = 1;

    CDS_SelManBv(CDataBase* pDB, const QString& ID);

    void Copy(CData* pTarget) const override;
    void DropReferences() override {}
    // u8 1; the CDS_SelHydroThing record; the two values.
    void Write(CBinOStream& out) const override;
    // Version 1 only.
    bool Read(CBinIStream& in) override;
};

// S0 is not stored (copied only); the description is built at run time and stored empty.
struct SelDpC_struct {
    quint8 m_ucS0 = 0;
    double m_dD1 = 0, m_dD2 = 0, m_dD3 = 0;
    quint8 m_ucS1 = 0;
    double m_dBranchDp = 0;
    double m_dD5 = 0, m_dD6 = 0;
    double m_dCvKvs = 0;
    // 0: stabilised across the branch, otherwise across the control valve.
    qint32 m_iStabMode = 0;
    // Not 0: the measuring valve is inside the stabilised circuit.
    qint32 m_iMvLoc = 0;
    quint8 m_ucS2 = 0, m_ucS3 = 0;
    double m_dD8 = 0, m_dD9 = 0;

    bool operator==(const SelDpC_struct&) const = default;
};

class CDS_SelDpC : public CDS_SelManBv, public SelDpC_struct {
    TV_DECLARE_CLASS(CDS_SelDpC)
public:
    static constexpr quint8 kVersion = 3;

    CDS_SelDpC(CDataBase* pDB, const QString& ID);

    void Copy(CData* pTarget) const override;
    void DropReferences() override {}
    // u8 3; the CDS_SelManBv record; DpC ID; an empty description; f64 D1-D3; u8 S1; f64 branch
    // Dp, D5, Kvs; i32 stabilisation mode, measuring-valve location; u8 S2, S3; f64 D8, D6, D9.
    void Write(CBinOStream& out) const override;
    // Versions 1 to 3 (1 and 2 carry eight dropped texts after the DpC ID; 1 has no D9).
    bool Read(CBinIStream& in) override;

    IDPTR GetDpCIDPtr() const;
    const QString& GetDpCID() const { return m_DpCID; }
    void SetDpCID(const QString& ID) { AssignID(m_DpCID, ID); }
    // "1"/"0" from the stabilisation mode, "1"/"0" from the measuring-valve location, then the
    // product-image IDs of the valve and of the controller (each when a catalogue product).
    QString GetDescription() const;

private:
    QString m_DpCID;
};

struct DirectSel_struct {
    static constexpr int kMaxArticleText = 1023;

    quint8 m_ucSwitch = 1;
    QString m_ArticleID;
    QString m_ArticleText;

    bool operator==(const DirectSel_struct&) const = default;
};

class CDS_DirectSel : public CDS_SelThing, public DirectSel_struct {
    TV_DECLARE_CLASS(CDS_DirectSel)
public:
    static constexpr quint8 kVersion = 1;

    CDS_DirectSel(CDataBase* pDB, const QString& ID);

    // The CDS_SelThing part into any CDS_SelThing, its own fields only into a CDS_DirectSel.
    void Copy(CData* pTarget) const override;
    void DropReferences() override {}
    // u8 1; the CDS_SelThing record; u8 switch; article ID; article text.
    void Write(CBinOStream& out) const override;
    // Version 1 only.
    bool Read(CBinIStream& in) override;

    // Cut to their limits.
    void SetArticle(const QString& ID, const QString& text);
};

// The product of the CDS_SelThing part is the return valve; the supply valve (the thermostatic
// valve) is the second product.
struct RadSet_struct {
    quint8 m_ucR1 = 0;
    qint32 m_iReturnMode = 2;
    double m_dSupplyDp = 0;
    double m_dDpSel = 0;
    double m_dSetSetting = 0;
    double m_dV4 = 0;
    quint8 m_ucR3 = 0, m_ucR4 = 0;
    double m_dV5 = 0, m_dV6 = 0, m_dV7 = 0, m_dV8 = 0, m_dV9 = 0;
    double m_dV10 = 0, m_dV11 = 0, m_dV12 = 0;
    double m_dV13 = 0;

    bool operator==(const RadSet_struct&) const = default;
};

class CDS_SelRadSet : public CDS_SelHydroThing, public RadSet_struct {
    TV_DECLARE_CLASS(CDS_SelRadSet)
public:
    static constexpr quint8 kVersion = 2;

    CDS_SelRadSet(CDataBase* pDB, const QString& ID);

    void Copy(CData* pTarget) const override;
    void DropReferences() override {}
    // u8 2; the CDS_SelHydroThing record; supply-valve ID; u8 R1, R3, R4; i32 return-valve mode;
    // f64 supply-valve Dp, Dp, setting, V4; f64 V5-V9; f64 V13; f64 V10-V12.
    void Write(CBinOStream& out) const override;
    // Versions 1 and 2 (1 carries eight dropped texts after the supply-valve ID).
    bool Read(CBinIStream& in) override;

    IDPTR GetSecondIDPtr() const;
    const QString& GetSecondID() const { return m_SecondID; }
    void SetSecondID(const QString& ID) { AssignID(m_SecondID, ID); }

private:
    QString m_SecondID;
};
