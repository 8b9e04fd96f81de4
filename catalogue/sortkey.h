#pragma once
// Numeric sort keys of catalogue products. Each component of a product (family, highest PN,
// priority, type, and for the maker's products also version, connection, body material and
// size) is reduced to one byte; a mask chooses the components that take part, and the bytes are
// packed into a number whose order is the list order: either by the fixed bit layout of the
// class or by an order of components the caller gives, each ascending or descending.

#include <QtGlobal>
#include <utility>

class CDB_KelProduct;
class CDB_Product;
class CDB_StringID;
struct SPNScale;

class CProductSortKey {
public:
    // Which components take part: bit i stands for component i.
    class CPSKMask {
    public:
        CPSKMask() : m_iBits(0x0F) {}
        explicit CPSKMask(int bits) : m_iBits(bits) {}
        virtual ~CPSKMask() = default;

        // The set of all components of the key class.
        virtual int GetAll() const { return 0x0F; }
        // The bit of an ordered-packing entry that asks for descending order.
        virtual int GetDescending() const { return 0x10; }

        int GetBits() const { return m_iBits; }
        void SetBits(int bits) { m_iBits = bits; }
        bool IsFull() const { return m_iBits == GetAll(); }

    protected:
        qint32 m_iBits;
    };

    // Where a component sits in the fixed packing, and how wide it is in the ordered ones.
    struct Descriptor {
        quint8 half; // 1: high 32-bit half, 0: low
        quint8 pad;
        qint16 width;
        qint16 shift;
        qint16 mask;
    };

    // Low and high half of the component bytes (bytes 0-3 and 4-7).
    using Halves = std::pair<quint32, quint32>;

    CProductSortKey() = default;
    explicit CProductSortKey(const CDB_Product* pProduct);
    CProductSortKey(quint32 low, quint32 high);
    CProductSortKey(const CDB_StringID* pType, const CDB_StringID* pFamily, const CDB_StringID* pPN, double priority);
    virtual ~CProductSortKey() = default;
    CProductSortKey(const CProductSortKey&) = default;
    CProductSortKey& operator=(const CProductSortKey&) = default;

    void Init(const CDB_StringID* pType, const CDB_StringID* pFamily, const CDB_StringID* pPN, double priority);

    // The fixed packing of the class.
    double GetSortKey(const CPSKMask* pMask);
    // The entries name components (entry AND the mask's set of all components) and may carry the
    // descending bit; the list ends with -1.
    double GetSortKeyOrdered(const CPSKMask* pMask, const int* pEntries);
    // As GetSortKeyOrdered without width limit; the total width is added to *pWidth.
    quint64 GetSortKey64Ordered(int* pWidth, const CPSKMask* pMask, const int* pEntries);

    Halves ApplyMask(const CPSKMask* pMask);
    int GetComponentWidth(int index);
    // 1 when the other key is greater, -1 when smaller, 0 when equal; -1 for a null key or mask.
    int Compare(CProductSortKey* pOther, const CPSKMask* pMask);
    bool IsEqual(CProductSortKey* pOther);
    // The component bytes back from a key of the fixed packing.
    void SetFromKeyValue(double key);

    Halves GetComponents() const { return {Low(), High()}; }
    quint8 GetByte(int i) const { return (i >= 0 && i < 8) ? m_Bytes[i] : 0; }

protected:
    virtual void SetLayout();
    virtual void BuildComponents();

    void EnsureBuilt();
    quint32 Low() const;
    quint32 High() const;
    void SetHalves(quint32 low, quint32 high);
    bool IsEmpty() const { return Low() == 0 && High() == 0; }
    // The component value of an object's ID1: an integer, or for the PN a pressure in 100 kPa.
    static quint8 IntComponent(const CDB_StringID* p);
    static quint8 PNComponent(const CDB_StringID* p);
    static quint8 PriorityComponent(double priority);

    quint8 m_Bytes[8] = {};
    const Descriptor* m_pLayout = nullptr;
    int m_iLayoutCount = 0;

    const CDB_StringID* m_pType = nullptr;
    const CDB_StringID* m_pFamily = nullptr;
    const CDB_StringID* m_pPN = nullptr;
    double m_dPriority = 0;

private:
    quint8 EntryValue(const Halves& bytes, int entry, const CPSKMask* pMask, int& width);
};

class CKelPSortKey : public CProductSortKey {
public:
    class CKelPSKMask : public CPSKMask {
    public:
        CKelPSKMask() : CPSKMask(0xFF) {}
        explicit CKelPSKMask(int bits) : CPSKMask(bits) {}
        int GetAll() const override { return 0xFF; }
        int GetDescending() const override { return 0x100; }
    };

    CKelPSortKey() = default;
    explicit CKelPSortKey(const CDB_KelProduct* pProduct);
    // The same key, the product's PN looked for with the numbers of scale (GetPNIDPtr).
    CKelPSortKey(const CDB_KelProduct* pProduct, const SPNScale& scale);
    CKelPSortKey(quint32 low, quint32 high) : CProductSortKey(low, high) {}
    CKelPSortKey(const CDB_StringID* pType, const CDB_StringID* pSize, const CDB_StringID* pFamily,
                 const CDB_StringID* pBodyMaterial, const CDB_StringID* pConnect, const CDB_StringID* pVersion,
                 const CDB_StringID* pPN, double priority);

    void Init(const CDB_StringID* pType, const CDB_StringID* pSize, const CDB_StringID* pFamily,
              const CDB_StringID* pBodyMaterial, const CDB_StringID* pConnect, const CDB_StringID* pVersion,
              const CDB_StringID* pPN, double priority);

protected:
    void SetLayout() override;
    void BuildComponents() override;

private:
    const CDB_StringID* m_pSize = nullptr;
    const CDB_StringID* m_pBodyMaterial = nullptr;
    const CDB_StringID* m_pConnect = nullptr;
    const CDB_StringID* m_pVersion = nullptr;
};
