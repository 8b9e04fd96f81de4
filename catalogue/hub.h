#pragma once
// How catalogue products take part in a pre-assembled hub (distribution manifold): a valve on
// the hub's supply or return side, a valve of a hub station with its actuator, and a
// supply/return link tied to a text object such as a size. The hub model reads the public data
// directly; what kind, number and texts stand for is its business.

#include "core/data.h"

#include <QString>

struct SHubValveFields;

class CDB_HubValv : public CData {
    TV_DECLARE_CLASS(CDB_HubValv)
public:
    CDB_HubValv(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}
    ~CDB_HubValv() override = default;

    bool CrossCheck() override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    // Translated through the catalogue text table when it has the name.
    QString GetName() const;
    IDPTR GetValveIDPtr() const;

    void SetName(const QString& name) { m_Name = name; }
    void SetValveID(const QString& ID) { m_Valve.Clear(); m_Valve.SetID(ID); }

    // The texts under the names the hub export reads them by.
    QString GetTypeCode() const { return m_Text1; }
    QString GetSizeCode() const { return m_Text2; }
    QString GetDpRangeCode() const { return m_Text3; }

    int m_iKind = 1;
    QString m_Text1;
    QString m_Text2;
    QString m_Text3;
    int m_iNumber = 0;

private:
    SHubValveFields Fields() const;

    QString m_Name;
    mutable IDPTR m_Valve;
};

class CDB_HubStaValv : public CData {
    TV_DECLARE_CLASS(CDB_HubStaValv)
public:
    CDB_HubStaValv(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}
    ~CDB_HubStaValv() override = default;

    bool CrossCheck() override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    QString GetName() const;
    IDPTR GetValveIDPtr() const;

    void SetName(const QString& name) { m_Name = name; }
    void SetValveID(const QString& ID) { m_Valve.Clear(); m_Valve.SetID(ID); }

    QString GetTypeCode() const { return m_Text1; }
    QString GetSizeCode() const { return m_Text2; }

    int m_iKind = 1;
    QString m_Text1;
    QString m_Text2;
    // Kept as an ID and resolved by whoever needs the actuator.
    QString m_ActuatorID;
    int m_iNumber = 0;

private:
    SHubValveFields Fields() const;

    QString m_Name;
    mutable IDPTR m_Valve;
};

class CDB_HubSupRetLnk : public CData {
    TV_DECLARE_CLASS(CDB_HubSupRetLnk)
public:
    CDB_HubSupRetLnk(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}
    ~CDB_HubSupRetLnk() override = default;

    bool CrossCheck() override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    // The link (a text object, not a valve), under the name the hub model calls.
    IDPTR GetValveIDPtr() const;
    // The ID of the link's object as stored; empty when the text named no object.
    QString GetRefID() const { return m_Link.ID; }
    void SetLinkID(const QString& ID) { m_Link.Clear(); m_Link.SetID(ID); }

    QString m_Text1;
    QString m_Text2;

private:
    mutable IDPTR m_Link;
};
