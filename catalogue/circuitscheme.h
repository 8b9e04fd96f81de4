#pragma once
// The circuits a hydronic network is built from (scheme categories, circuit schemes with their
// anchor points, lists of number pairs) and two small engineering tables: pipe fittings with
// their loss coefficients (singularities) and the nominal conditions of radiators.

#include "core/curvespline.h"
#include "core/data.h"

#include <QString>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// Nominal conditions of radiators: three temperatures in the base unit of temperature.
struct RadNomCond_struct {
    double m_dNomTemp[3] = {0, 0, 0};
    quint8 m_bFlag = 1;
};

class CDB_RadNomCond : public CData, public RadNomCond_struct {
    TV_DECLARE_CLASS(CDB_RadNomCond)
public:
    CDB_RadNomCond(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}
    ~CDB_RadNomCond() override = default;

    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    double GetNomTemp(int i) const { return i >= 0 && i < 3 ? m_dNomTemp[i] : 0.0; }
    // "75/65/20" in the user's temperature unit.
    QString GetNomCondStr() const;
    // Copies the three temperatures and marks the target's database modified.
    void CopyValues(CDB_RadNomCond* pTarget) const;
};

class CDB_CircSchemeCateg : public CData {
    TV_DECLARE_CLASS(CDB_CircSchemeCateg)
public:
    CDB_CircSchemeCateg(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}
    ~CDB_CircSchemeCateg() override = default;

    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    QString GetName() const { return m_Name; }
    QString GetDescr() const { return m_Descr; }

    // Read directly by the network model and the scheme dialogs; their meaning lies in the
    // constants of the database sources.
    qint32 m_iOrder = 0;
    qint32 m_iCode[4] = {-1, -1, -1, 0};
    bool m_bFlag = false;

private:
    QString m_Name;
    QString m_Descr;
};

// A list of pairs of integers.
class CDB_MultiPair : public CData {
    TV_DECLARE_CLASS(CDB_MultiPair)
public:
    using Pair = std::pair<qint32, qint32>;

    CDB_MultiPair(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}
    ~CDB_MultiPair() override = default;

    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    int GetCount() const { return int(m_Pairs.size()); }
    // False when the index is not a pair's.
    bool GetPair(int index, Pair& pair) const;

private:
    std::vector<Pair> m_Pairs;
};

class CDB_CircuitScheme : public CData {
    TV_DECLARE_CLASS(CDB_CircuitScheme)
public:
    // What GetAnchorPtData answers for an anchor point without data.
    static constexpr int kNoAnchorData = 29660;

    CDB_CircuitScheme(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}
    ~CDB_CircuitScheme() override = default;

    bool CrossCheck() override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    // The references resolved; the empty reference when unset or without database.
    IDPTR GetSchemeCategIDPtr() const;
    CDB_CircSchemeCateg* GetSchemeCateg() const;
    // Through the catalogue text table; empty without a category.
    QString GetSchCategName() const;
    QString GetSchCategDescr() const;
    QString GetName() const;
    QString GetDescr() const { return m_Descr; }
    // The name of the scheme's base picture in the picture library (the second text).
    QString GetDynSchemeName() const { return m_Descr; }
    IDPTR GetMultiPairIDPtr() const;
    // (0, 0) without a pair list or for an index out of its range.
    CDB_MultiPair::Pair GetMultiPairItem(int index) const;

    int GetAnchorPtCount() const { return int(m_AnchorPts.size()); }
    // The function of the index-th anchor point; 0 outside the list.
    int GetAnchorPt(int index) const;
    bool IsAnchorPtExist(int function) const;
    // The optional flag of the first anchor point of that function; false when there is none.
    bool IsAnchorPtOptional(int function) const;
    // Run-time data of the scheme pictures, per anchor function; never stored. The optional
    // flag of a code is not part of the key, so a value stored under a code is found by its
    // function.
    void SetAnchorPtData(quint16 code, int value);
    int GetAnchorPtData(quint16 code) const;

    // Read directly by the network model and the scheme dialogs.
    qint32 m_iCodeA[4] = {1, 0, 0, 0};
    qint32 m_iCodeB[5] = {0, 0, 0, 0, 2};

private:
    mutable IDPTR m_SchemeCateg;
    // The category object m_SchemeCateg.MP as a category (null when it is not one).
    mutable const CData* m_pCategTested = nullptr;
    mutable CDB_CircSchemeCateg* m_pCateg = nullptr;
    QString m_Name;
    QString m_Descr;
    IDPTR m_MultiPair;
    std::vector<quint16> m_AnchorPts;
    std::map<quint16, int> m_AnchorPtData;
};

// A pipe fitting: loss coefficients over a ratio of flows (kind not 0) or at 1 (kind 0).
class CDB_Singularity : public CData {
    TV_DECLARE_CLASS(CDB_Singularity)
public:
    CDB_Singularity(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}
    ~CDB_Singularity() override = default;

    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    // Through the catalogue text table; the stored name when it has no translation.
    QString GetName() const;
    // The first column at x, clamped into the curve's x range; 0 without points.
    double GetValue(double x) const;
    const CCurveSpline* GetCurve() const { return m_pCurve.get(); }

    qint32 m_iN = 0; // y columns of the curve
    qint32 m_iKind = 0;

private:
    QString m_Name;
    std::unique_ptr<CCurveSpline> m_pCurve;
};
