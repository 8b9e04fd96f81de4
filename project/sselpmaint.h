#pragma once
// The stored pressure-maintenance selection: the whole solution the user chose for one
// installation in one record: the sizing input, the expansion vessels, the compressor or pump
// unit, an intermediate and a secondary vessel, a further product, the water make-up (device or
// set), the vacuum degasser and the water-treatment refill, each with its number and its
// accessories. It keeps its own selection information (it is no CDS_SelProd).
//
// Invariant: every product reference names an object of the product database and is followed
// afresh on use. Values SI: Pa, m3.

#include "core/data.h"
#include "project/pminputuser.h"
#include "project/selectedinfos.h"

#include <memory>

class CDB_Product;

class CDS_SSelPMaint : public CData {
    TV_DECLARE_CLASS(CDS_SSelPMaint)
public:
    static constexpr quint8 kVersion = 3;
    // The solution type.
    enum { eNone = -1, eExpansionVessel = 0, eCompressor = 1, ePump = 2, eNoPressurisation = 3 };

    CDS_SSelPMaint(CDataBase* pDB, const QString& ID);
    ~CDS_SSelPMaint() override;

    // Nothing for a target of another class.
    void Copy(CData* pTarget) const override;
    CSelectedInfosBase* GetpSelectedInfos() const override { return m_pSelectedInfos.get(); }
    // Keys 39 names, 40 heights ("::Height="), 118 article numbers of the main products, read
    // as vessels for a record of type 0, else as units; other keys and records the stored-object
    // comparison.
    int Compare(const CData* pOther, int key) const override;
    // Version 3: u8 3, the CData part, u8 direct, the input, the information, i32 type, then per
    // product its ID, u16 count (and for the vessel three f64) and its accessory list; the water
    // make-up set ID last. Without an input the stream is failed.
    void Write(CBinOStream& out) const override;
    // Versions 1 to 3 (1 and 2 end after the degasser's accessories). False for another version,
    // without an input model, or when the input, the information or any other part does not
    // read. The input then takes the information's fluid.
    bool Read(CBinIStream& in) override;

    // Directly selected false, type -1, every product, count, vessel value and accessory list
    // emptied; the input and the information stay.
    void Reset();
    // The product that stands for the record in lists and comparisons; null without one.
    CDB_Product* GetMainProduct() const;

    IPMInputUser* GetpInputUser() const { return m_pInputUser.get(); }
    CSelectedInfos* GetpSelInfos() const { return m_pSelectedInfos.get(); }

    // A copy of the member followed in the product database; empty for an empty ID.
    using CData::GetIDPtr;
    IDPTR GetIDPtr(const IDPTR& member) const;
    // Stores a value that differs and marks the database modified.
    void SetIDPtr(IDPTR& member, const IDPTR& value);

    IDPTR GetVesselIDPtr() const { return GetIDPtr(m_VesselIDPtr); }
    void SetVesselIDPtr(const IDPTR& v) { SetIDPtr(m_VesselIDPtr, v); }
    IDPTR GetDromelIDPtr() const { return GetIDPtr(m_DromelIDPtr); }
    void SetDromelIDPtr(const IDPTR& v) { SetIDPtr(m_DromelIDPtr, v); }
    IDPTR GetIntermVesselIDPtr() const { return GetIDPtr(m_IntermVesselIDPtr); }
    void SetIntermVesselIDPtr(const IDPTR& v) { SetIDPtr(m_IntermVesselIDPtr, v); }
    IDPTR GetSecondaryVesselIDPtr() const { return GetIDPtr(m_SecondaryVesselIDPtr); }
    void SetSecondaryVesselIDPtr(const IDPTR& v) { SetIDPtr(m_SecondaryVesselIDPtr, v); }
    IDPTR GetAdditionalProductIDPtr() const { return GetIDPtr(m_AdditionalProductIDPtr); }
    void SetAdditionalProductIDPtr(const IDPTR& v) { SetIDPtr(m_AdditionalProductIDPtr, v); }
    IDPTR GetWaterMakeUpIDPtr() const { return GetIDPtr(m_WaterMakeUpIDPtr); }
    void SetWaterMakeUpIDPtr(const IDPTR& v) { SetIDPtr(m_WaterMakeUpIDPtr, v); }
    IDPTR GetWaterMakeUpSetIDPtr() const { return GetIDPtr(m_WaterMakeUpSetIDPtr); }
    void SetWaterMakeUpSetIDPtr(const IDPTR& v) { SetIDPtr(m_WaterMakeUpSetIDPtr, v); }
    IDPTR GetDegasserIDPtr() const { return GetIDPtr(m_DegasserIDPtr); }
    void SetDegasserIDPtr(const IDPTR& v) { SetIDPtr(m_DegasserIDPtr, v); }
    IDPTR GetRefillIDPtr() const { return GetIDPtr(m_RefillIDPtr); }
    void SetRefillIDPtr(const IDPTR& v) { SetIDPtr(m_RefillIDPtr, v); }

    // Set by the result view and the direct selection directly, without modified mark.
    bool IsDirectSelection() const { return m_bDirectSel; }
    void SetDirectSelection(bool b) { m_bDirectSel = b; }
    int GetPMType() const { return m_iPMType; }
    void SetPMType(int v) { m_iPMType = v; }
    quint16 GetVesselNumber() const { return m_uVesselNumber; }
    void SetVesselNumber(quint16 n) { m_uVesselNumber = n; }
    double GetVesselInitPressureMinWR() const { return m_dVesselInitPressureMinWR; }
    void SetVesselInitPressureMinWR(double v) { m_dVesselInitPressureMinWR = v; }
    double GetVesselInitPressureActualWR() const { return m_dVesselInitPressureActualWR; }
    void SetVesselInitPressureActualWR(double v) { m_dVesselInitPressureActualWR = v; }
    double GetVesselActualWaterReserve() const { return m_dVesselActualWaterReserve; }
    void SetVesselActualWaterReserve(double v) { m_dVesselActualWaterReserve = v; }
    quint16 GetDromelNumber() const { return m_uDromelNumber; }
    void SetDromelNumber(quint16 n) { m_uDromelNumber = n; }
    quint16 GetSecondaryVesselNumber() const { return m_uSecondaryVesselNumber; }
    void SetSecondaryVesselNumber(quint16 n) { m_uSecondaryVesselNumber = n; }
    quint16 GetAdditionalProductNumber() const { return m_uAdditionalProductNumber; }
    void SetAdditionalProductNumber(quint16 n) { m_uAdditionalProductNumber = n; }
    quint16 GetWaterMakeUpNumber() const { return m_uWaterMakeUpNumber; }
    void SetWaterMakeUpNumber(quint16 n) { m_uWaterMakeUpNumber = n; }
    quint16 GetDegasserNumber() const { return m_uDegasserNumber; }
    void SetDegasserNumber(quint16 n) { m_uDegasserNumber = n; }
    quint16 GetRefillNumber() const { return m_uRefillNumber; }
    void SetRefillNumber(quint16 n) { m_uRefillNumber = n; }

    CAccessoryList& GetVesselAccessoryList() { return m_VesselAccessoryList; }
    CAccessoryList& GetDromelAccessoryList() { return m_DromelAccessoryList; }
    CAccessoryList& GetAdditionalProductAccessoryList() { return m_AdditionalProductAccessoryList; }
    CAccessoryList& GetWaterMakeUpAccessoryList() { return m_WaterMakeUpAccessoryList; }
    CAccessoryList& GetDegasserAccessoryList() { return m_DegasserAccessoryList; }
    CAccessoryList& GetRefillAccessoryList() { return m_RefillAccessoryList; }

private:
    // The product references and the accessory lists, each in record order.
    IDPTR* Products(int i);
    CAccessoryList* Lists(int i);
    bool ReadProduct(CBinIStream& in, IDPTR& ref, quint16* pCount, CAccessoryList* pList);
    void WriteProduct(CBinOStream& out, const IDPTR& ref, const quint16* pCount, const CAccessoryList* pList) const;

    bool m_bDirectSel = false;
    std::unique_ptr<IPMInputUser> m_pInputUser;
    std::unique_ptr<CSelectedInfos> m_pSelectedInfos;
    int m_iPMType = eNone;
    IDPTR m_VesselIDPtr;
    quint16 m_uVesselNumber = 0;
    double m_dVesselInitPressureMinWR = 0;
    double m_dVesselInitPressureActualWR = 0;
    double m_dVesselActualWaterReserve = 0;
    CAccessoryList m_VesselAccessoryList;
    IDPTR m_DromelIDPtr;
    quint16 m_uDromelNumber = 0;
    CAccessoryList m_DromelAccessoryList;
    IDPTR m_IntermVesselIDPtr;
    IDPTR m_SecondaryVesselIDPtr;
    quint16 m_uSecondaryVesselNumber = 0;
    IDPTR m_AdditionalProductIDPtr;
    quint16 m_uAdditionalProductNumber = 0;
    CAccessoryList m_AdditionalProductAccessoryList;
    IDPTR m_WaterMakeUpIDPtr;
    IDPTR m_WaterMakeUpSetIDPtr;
    quint16 m_uWaterMakeUpNumber = 0;
    CAccessoryList m_WaterMakeUpAccessoryList;
    IDPTR m_DegasserIDPtr;
    quint16 m_uDegasserNumber = 0;
    CAccessoryList m_DegasserAccessoryList;
    IDPTR m_RefillIDPtr;
    quint16 m_uRefillNumber = 0;
    CAccessoryList m_RefillAccessoryList;
};
