#pragma once
// How a grid tells listening windows of its mouse, keyboard and size events. Windows subscribe
// to event bits; the grid turns each event into a message object, writes it into one event block
// and posts the block to every subscribed window as window message 2870 (winmessage.h, the block
// as the shared payload). A listener rebuilds the object with ReadMessage, on any manager.
//
// Event block: 2 + GetSize bytes, little-endian, packed: reader count (unsigned 16 bits, the
// windows it was posted to that have not read it), then family, type and payload as Write puts
// them. The last reader frees the bytes; the block itself goes with the last event carrying it,
// read or not. Windows in payloads are window ids (winmessage.h), never addresses.
// GUI thread only.

#include <QList>
#include <QMap>
#include <QPointer>

#include <functional>
#include <memory>

class QEvent;

constexpr quint32 WM_GRID_EVENT = 2870;

// Event bits; a subscription mask is their sum.
enum : int {
    MM_MOUSEMOVE = 0x1,
    MM_LBUTTONDOWN = 0x2,
    MM_LBUTTONDBLCLK = 0x4,
    MM_LBUTTONUP = 0x8,
    MM_RBUTTONDOWN = 0x10,
    MM_MOUSEWHEEL = 0x20,
    MM_CAPTURECHANGED = 0x40,
    MM_CLIPBOARD = 0x80,
    MM_KEYDOWN = 0x100,
    MM_KEYUP = 0x200,
    MM_COLWIDTHCHANGED = 0x400,
    MM_SIZE = 0x800,
    MM_FOCUSCELLMOVED = 0x1000,
};

// The bytes of a posted event. Freed: its bytes are gone (its last reader read it).
struct CMessageBlock {
    QByteArray Bytes;
    bool Freed = false;
};
using CMessageBlockHandle = std::shared_ptr<CMessageBlock>;

class CMessageManager {
public:
    class CMessage {
    public:
        virtual ~CMessage() = default;
        // Bytes of family, type and payload.
        virtual int GetSize() const = 0;
        // Family, type and payload from buf on; the position after them; null for a null buf.
        virtual uchar* Write(uchar* buf) const = 0;
        virtual const uchar* Read(const uchar* buf) = 0;

        qint32 m_iFamily = 0;
        qint32 m_iType = 0;

    protected:
        // Family, type, then the fields.
        uchar* WriteFields(uchar* buf, std::initializer_list<qint32> fields) const;
        const uchar* ReadFields(const uchar* buf, std::initializer_list<qint32*> fields);
    };

    // Mouse event: kinds 0 move, 1 left down, 2 left double click, 3 left up, 4 right down,
    // 5 wheel, 6 capture changed.
    class CSSheetMEMsg : public CMessage {
    public:
        CSSheetMEMsg() { m_iType = 0; }
        int GetSize() const override { return 40; }
        uchar* Write(uchar* buf) const override;
        const uchar* Read(const uchar* buf) override;
        quint32 m_Grid = 0;
        qint32 m_iKind = -1;
        qint32 m_iCol = 0, m_iRow = 0, m_iX = 0, m_iY = 0;
        qint32 m_iWheelDelta = 0;
        quint32 m_CaptureGainer = 0;
    };
    // Keyboard event: kinds 0 clipboard shortcut (value 1 copy, 2 cut, 3 paste, 4 select all),
    // 1 key down, 2 key up (value: the virtual key).
    class CSSheetKEMsg : public CMessage {
    public:
        CSSheetKEMsg() { m_iType = 1; }
        int GetSize() const override { return 20; }
        uchar* Write(uchar* buf) const override;
        const uchar* Read(const uchar* buf) override;
        quint32 m_Grid = 0;
        qint32 m_iKind = -1;
        qint32 m_iValue = 0;
    };
    class CSSheetCWCMsg : public CMessage {
    public:
        CSSheetCWCMsg() { m_iType = 2; }
        int GetSize() const override { return 16; }
        uchar* Write(uchar* buf) const override;
        const uchar* Read(const uchar* buf) override;
        quint32 m_Grid = 0;
        qint32 m_iCol = 0;
    };
    class CSSheetSCMsg : public CMessage {
    public:
        CSSheetSCMsg() { m_iType = 3; }
        int GetSize() const override { return 24; }
        uchar* Write(uchar* buf) const override;
        const uchar* Read(const uchar* buf) override;
        quint32 m_Grid = 0;
        qint32 m_iSizeType = 0, m_iWidth = 0, m_iHeight = 0;
    };
    // Focus cell moved by the keyboard: the anchor before, the new column and row (-1 unchanged).
    class CSSheetNOMsg : public CMessage {
    public:
        CSSheetNOMsg() { m_iType = 4; }
        int GetSize() const override { return 28; }
        uchar* Write(uchar* buf) const override;
        const uchar* Read(const uchar* buf) override;
        quint32 m_Grid = 0;
        qint32 m_iOldCol = 0, m_iOldRow = 0, m_iNewCol = 0, m_iNewRow = 0;
    };

    using Creator = std::function<std::unique_ptr<CMessage>()>;

    CMessageManager();
    virtual ~CMessageManager();

    static constexpr int FIRST_EVENT_BIT = 0x1;
    static constexpr int LAST_EVENT_BIT = 0x1000;

    // Bits of the mask above the last event bit are ignored; a window is in a list at most once.
    void RegisterNotificationHandler(QObject* window, int mask);
    void UnregisterNotificationHandler(QObject* window, int mask);
    void UnregisterAllNotifications(QObject* window);
    bool HasListeners(int mask) const;
    // The listeners of one bit, in subscription order (destroyed ones as null).
    QList<QPointer<QObject>> Listeners(int bit) const { return m_Listeners.value(bit); }

    // Posts one block to every listener of the bit; a destroyed listener is a failed post and
    // lowers the reader count. False, the block freed, when nobody got it.
    bool PostToListeners(int bit, const CMessage* message);
    // A new message from the block (null for a null, freed or short block and for a family or
    // type without a creator); the block is counted down either way, and freed by its last reader.
    std::unique_ptr<CMessage> ReadMessage(const CMessageBlockHandle& block) const;
    // A new block with the same bytes (same reader count); null for a null, freed or empty one.
    static CMessageBlockHandle CopyMessageBlock(const CMessageBlockHandle& block);
    static void FreeMessageBlock(const CMessageBlockHandle& block);
    // The block a window message 2870 carries, null for any other event.
    static CMessageBlockHandle BlockOf(QEvent* event);

    bool NotifyMouseMove(quint32 grid, int col, int row, int x, int y);
    bool NotifyLButtonDown(quint32 grid, int col, int row, int x, int y);
    bool NotifyLButtonDblClk(quint32 grid, int col, int row, int x, int y);
    bool NotifyLButtonUp(quint32 grid, int col, int row, int x, int y);
    bool NotifyRButtonDown(quint32 grid, int col, int row, int x, int y);
    bool NotifyMouseWheel(quint32 grid, int delta);
    bool NotifyCaptureChanged(quint32 grid, quint32 gainer);
    bool NotifyClipboardCommand(quint32 grid, int command);
    bool NotifyKeyDown(quint32 grid, int key);
    bool NotifyKeyUp(quint32 grid, int key);
    bool NotifyColumnWidthChanged(quint32 grid, int col);
    bool NotifySize(quint32 grid, int sizeType, int width, int height);
    bool NotifyFocusCellMoved(quint32 grid, int oldCol, int oldRow, int newCol, int newRow);

protected:
    // Family to type to creator; family 0 holds the five message classes.
    QMap<int, QMap<int, Creator>> m_Factory;

private:
    bool NotifyMouse(int bit, int kind, quint32 grid, int col, int row, int x, int y);
    bool NotifyKey(int bit, int kind, quint32 grid, int value);

    QMap<int, QList<QPointer<QObject>>> m_Listeners;
};
