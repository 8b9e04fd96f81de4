#pragma once
// Expansion vessels: plain and membrane expansion vessels, the primary and secondary vessels of
// pump units, intermediate and buffer vessels. The pressure-maintenance selection asks them for
// their kind, volume, compatibility with the unit chosen and the make-up units that fit.

#include "catalogue/bodylines.h"
#include "catalogue/product.h"

#include <QString>

class CDB_Vessel : public CDB_Product {
    TV_DECLARE_CLASS(CDB_Vessel)
public:
    // Kinds of vessel, from the product's type.
    enum VesselType {
        kExpansion = 0,
        kExpansionMembrane = 1,
        kPrimary = 2,
        kSecondary = 3,
        kIntermediate = 4,
        kBuffer = 5,
        kOther = 6,
    };
    static constexpr int kDefaultInstallationLayout = 256;

    CDB_Vessel(CDataBase* pDB, const QString& ID) : CDB_Product(pDB, ID) {}
    ~CDB_Vessel() override;

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(const QString& line) override;

    IDPTR GetConnectIDPtr() const { return FollowRef(m_ConnectID.ID, GetDB()); }
    IDPTR GetSizeIDPtr() const { return FollowRef(m_SizeID.ID, GetDB()); }
    IDPTR GetSecVsslIDPtr() const { return FollowRef(m_SecVsslID.ID, GetDB()); }
    IDPTR GetBrumoIDPtr() const { return FollowRef(m_BrumoID.ID, GetDB()); }
    // The translated text of the connection or size; "-" when it does not resolve.
    QString GetConnect() const;
    QString GetSize() const;

    int GetVesselType() const;
    // Only a primary vessel has a secondary one.
    CDB_Vessel* GetSecondaryVessel() const;
    // Every bit of the mask is set (an empty mask always matches).
    bool HasAllCompatibilityFlags(int mask) const { return (m_iCompatibilityFlags & mask) == mask; }
    // One of the five low bits is set in both; higher bits are not compatibility bits.
    bool HasAnyCompatibilityFlag(int mask) const { return (m_iCompatibilityFlags & mask & 0x1F) != 0; }
    // Volume in m3, pressure in Pa, sizes in m, weight in kg (SI, as the sources give them).
    double GetNominalVolume() const { return m_dNominalVolume; }
    double GetFactoryP0() const { return m_dFactoryP0; }
    double GetHeight() const { return m_dHeight; }
    double GetDiameter() const { return m_dDiameter; }
    double GetWeight() const { return m_dWeight; }

    void SetConnectID(const QString& ID) { bodylines::SetRef(m_ConnectID, ID); }
    void SetSizeID(const QString& ID) { bodylines::SetRef(m_SizeID, ID); }
    void SetSecVsslID(const QString& ID) { bodylines::SetRef(m_SecVsslID, ID); }
    void SetBrumoID(const QString& ID) { bodylines::SetRef(m_BrumoID, ID); }

    double m_dNominalVolume = 0;
    double m_dFactoryP0 = 0;
    double m_dHeight = 0;
    double m_dDiameter = 0;
    double m_dWeight = 0;
    int m_iInstallationLayout = kDefaultInstallationLayout;
    int m_iCompatibilityFlags = 0;

private:
    // A key line naming this class, as SetKeyValue applies it.
    bool SetVesselKey(const bodylines::CKeyLine& key);

    mutable IDPTR m_ConnectID;
    mutable IDPTR m_SizeID;
    mutable IDPTR m_SecVsslID;
    mutable IDPTR m_BrumoID;
};
