/*
 * Carries grid events to subscribed windows as posted blocks of bytes. A Notify method fills a
 * message object and hands it to PostToListeners, which writes it once into a shared block and
 * posts that block to the windows listed for one event bit. On the receiving side BlockOf takes
 * the block out of the event, and ReadMessage finds a creator by family and type, rebuilds the
 * object and counts the block down. GetSize, Write and Read of a message class must agree, since
 * they size, fill and decode the same bytes.
 */
#include "ui/messagemanager.h"

#include "platform/ui/winmessage.h"

#include <QtEndian>

namespace {

// The fixed offsets 2 and 6 at which ReadMessage finds family and type follow from this value and
// must change with it.
constexpr int COUNT_BYTES = 2;

// The event bits a mask names, lowest first.
template <typename F>
void ForEachBit(int mask, F f)
{
    // The bit doubles from 0x1 up to 0x1000; a mask of 0x102 calls f with 0x2, then with 0x100.
    for (int bit = CMessageManager::FIRST_EVENT_BIT; bit <= CMessageManager::LAST_EVENT_BIT; bit <<= 1)
        if (mask & bit)
            f(bit);
}

} // namespace

// The room in the buffer is not checked: it must hold 8 bytes plus 4 for each field, which is what
// GetSize has to return. A mouse message has eight fields, so 8 + 32 = 40.
uchar* CMessageManager::CMessage::WriteFields(uchar* buf, std::initializer_list<qint32> fields) const
{
    if (!buf)
        return nullptr;
    qToLittleEndian<qint32>(m_iFamily, buf);
    qToLittleEndian<qint32>(m_iType, buf + 4);
    buf += 8;
    for (qint32 f : fields) {
        qToLittleEndian<qint32>(f, buf);
        buf += 4;
    }
    return buf;
}

// The pointers must be listed in the same order as the values in the class's Write. Family and
// type from the bytes replace those the constructor set. The caller checks the length first, as
// ReadMessage does.
const uchar* CMessageManager::CMessage::ReadFields(const uchar* buf, std::initializer_list<qint32*> fields)
{
    if (!buf)
        return nullptr;
    m_iFamily = qFromLittleEndian<qint32>(buf);
    m_iType = qFromLittleEndian<qint32>(buf + 4);
    buf += 8;
    for (qint32* f : fields) {
        *f = qFromLittleEndian<qint32>(buf);
        buf += 4;
    }
    return buf;
}

// Window ids travel as 32-bit fields; the casts keep their bits.
#define ID_FIELD(x) qint32(x)
// Lets ReadFields store into a quint32 member through a qint32 pointer, which the aliasing rules
// allow for the signed and unsigned forms of one type.
#define ID_REF(x) reinterpret_cast<qint32*>(&(x))

uchar* CMessageManager::CSSheetMEMsg::Write(uchar* buf) const
{
    return WriteFields(buf, {ID_FIELD(m_Grid), m_iKind, m_iCol, m_iRow, m_iX, m_iY, m_iWheelDelta,
                             ID_FIELD(m_CaptureGainer)});
}
const uchar* CMessageManager::CSSheetMEMsg::Read(const uchar* buf)
{
    return ReadFields(buf, {ID_REF(m_Grid), &m_iKind, &m_iCol, &m_iRow, &m_iX, &m_iY, &m_iWheelDelta,
                            ID_REF(m_CaptureGainer)});
}
uchar* CMessageManager::CSSheetKEMsg::Write(uchar* buf) const
{
    return WriteFields(buf, {ID_FIELD(m_Grid), m_iKind, m_iValue});
}
const uchar* CMessageManager::CSSheetKEMsg::Read(const uchar* buf)
{
    return ReadFields(buf, {ID_REF(m_Grid), &m_iKind, &m_iValue});
}
uchar* CMessageManager::CSSheetCWCMsg::Write(uchar* buf) const
{
    return WriteFields(buf, {ID_FIELD(m_Grid), m_iCol});
}
const uchar* CMessageManager::CSSheetCWCMsg::Read(const uchar* buf)
{
    return ReadFields(buf, {ID_REF(m_Grid), &m_iCol});
}
uchar* CMessageManager::CSSheetSCMsg::Write(uchar* buf) const
{
    return WriteFields(buf, {ID_FIELD(m_Grid), m_iSizeType, m_iWidth, m_iHeight});
}
const uchar* CMessageManager::CSSheetSCMsg::Read(const uchar* buf)
{
    return ReadFields(buf, {ID_REF(m_Grid), &m_iSizeType, &m_iWidth, &m_iHeight});
}
uchar* CMessageManager::CSSheetNOMsg::Write(uchar* buf) const
{
    return WriteFields(buf, {ID_FIELD(m_Grid), m_iOldCol, m_iOldRow, m_iNewCol, m_iNewRow});
}
const uchar* CMessageManager::CSSheetNOMsg::Read(const uchar* buf)
{
    return ReadFields(buf, {ID_REF(m_Grid), &m_iOldCol, &m_iOldRow, &m_iNewCol, &m_iNewRow});
}

// The inner keys must equal the m_iType each class sets in its constructor. A type without a
// creator in the factory can be posted, but ReadMessage returns null for it.
CMessageManager::CMessageManager()
{
    QMap<int, Creator>& family0 = m_Factory[0];
    family0[0] = [] { return std::make_unique<CSSheetMEMsg>(); };
    family0[1] = [] { return std::make_unique<CSSheetKEMsg>(); };
    family0[2] = [] { return std::make_unique<CSSheetCWCMsg>(); };
    family0[3] = [] { return std::make_unique<CSSheetSCMsg>(); };
    family0[4] = [] { return std::make_unique<CSSheetNOMsg>(); };
}

CMessageManager::~CMessageManager() = default;

// A mask of 0x3 puts the window in the lists of 0x1 and 0x2. When the window is destroyed its
// QPointer entries turn null but stay in the lists, so code walking a list must expect null.
void CMessageManager::RegisterNotificationHandler(QObject* window, int mask)
{
    if (!window)
        return;
    ForEachBit(mask, [&](int bit) {
        QList<QPointer<QObject>>& list = m_Listeners[bit];
        if (!list.contains(window))
            list.append(window);
    });
}

void CMessageManager::UnregisterNotificationHandler(QObject* window, int mask)
{
    ForEachBit(mask, [&](int bit) {
        // Uses find because operator[] would create an empty list for a bit nobody subscribed to.
        if (auto it = m_Listeners.find(bit); it != m_Listeners.end())
            it->removeAll(window);
    });
}

void CMessageManager::UnregisterAllNotifications(QObject* window)
{
    UnregisterNotificationHandler(window, 0x7FFFFFFF);
}

// A list holding just destroyed windows counts as no listeners.
bool CMessageManager::HasListeners(int mask) const
{
    bool any = false;
    ForEachBit(mask, [&](int bit) {
        for (const QPointer<QObject>& w : m_Listeners.value(bit))
            any = any || !w.isNull();
    });
    return any;
}

bool CMessageManager::PostToListeners(int bit, const CMessage* message)
{
    const auto it = m_Listeners.constFind(bit);
    if (!message || it == m_Listeners.constEnd() || it->isEmpty())
        return false;
    // Posting runs over a copy, so a change to m_Listeners in the meantime cannot disturb the
    // loop.
    const QList<QPointer<QObject>> listeners = *it;
    auto block = std::make_shared<CMessageBlock>();
    // A key message, for example, takes 2 + 20 = 22 bytes.
    block->Bytes.resize(COUNT_BYTES + message->GetSize());
    auto* bytes = reinterpret_cast<uchar*>(block->Bytes.data());
    quint16 readers = quint16(listeners.size());
    message->Write(bytes + COUNT_BYTES);
    // Each event holds the block; the block goes with the last of them, read or not.
    for (const QPointer<QObject>& w : listeners)
        if (!PostWindowMessage(w.data(), WM_GRID_EVENT, 0, 0, block))
            --readers;
    // The count is final only now: three listeners of which one is destroyed start at 3 and end at
    // 2. Writing it after the posts relies on listeners reading later, from the event loop; one
    // reading during the loop would find a count not yet set.
    qToLittleEndian<quint16>(readers, bytes);
    if (readers == 0) {
        FreeMessageBlock(block);
        return false;
    }
    return true;
}

// Each listener should read a block once, because a second read uses up another listener's turn.
// The returned object holds its own values and stays usable after the block is freed.
std::unique_ptr<CMessageManager::CMessage> CMessageManager::ReadMessage(const CMessageBlockHandle& block) const
{
    if (!block || block->Freed || block->Bytes.size() < COUNT_BYTES)
        return nullptr;
    auto* bytes = reinterpret_cast<uchar*>(block->Bytes.data());
    const qsizetype size = block->Bytes.size();
    const quint16 readers = qFromLittleEndian<quint16>(bytes);
    std::unique_ptr<CMessage> message;
    // Family and type need 8 bytes behind the count; a shorter block is not decoded but is still
    // counted down below.
    if (size >= COUNT_BYTES + 8) {
        const qint32 family = qFromLittleEndian<qint32>(bytes + 2);
        const qint32 type = qFromLittleEndian<qint32>(bytes + 6);
        if (auto f = m_Factory.constFind(family); f != m_Factory.constEnd())
            if (auto c = f->constFind(type); c != f->constEnd()) {
                message = (*c)();
                // A block shorter than its type's size is not read past.
                if (size >= COUNT_BYTES + message->GetSize())
                    message->Read(bytes + COUNT_BYTES);
                else
                    message.reset();
            }
    }
    // With two readers the first leaves a count of 1 and the second frees the bytes. A count of 0
    // or 1 frees them too.
    if (readers >= 2)
        qToLittleEndian<quint16>(quint16(readers - 1), bytes);
    else
        FreeMessageBlock(block);
    return message;
}

CMessageBlockHandle CMessageManager::CopyMessageBlock(const CMessageBlockHandle& block)
{
    if (!block || block->Freed || block->Bytes.isEmpty())
        return nullptr;
    auto copy = std::make_shared<CMessageBlock>();
    copy->Bytes = block->Bytes;
    // QByteArray copies share their data until one is written to; detaching gives the copy its own
    // bytes at once, so counting down one block leaves the other's count alone.
    copy->Bytes.detach();
    return copy;
}

// Other holders of the handle keep a valid but empty block; the Freed flag tells them that its
// content is gone.
void CMessageManager::FreeMessageBlock(const CMessageBlockHandle& block)
{
    if (!block)
        return;
    block->Bytes.clear();
    block->Bytes.squeeze();
    block->Freed = true;
}

CMessageBlockHandle CMessageManager::BlockOf(QEvent* event)
{
    const CWindowMessage* m = AsWindowMessage(event);
    if (!m || m->Message() != WM_GRID_EVENT)
        return nullptr;
    // The cast is unchecked: it relies on a CMessageBlock being the payload whenever this message
    // number is used.
    return std::static_pointer_cast<CMessageBlock>(m->Payload());
}

// The bit selects who is told, while the kind travels in the message, so a window subscribed to
// several mouse bits can tell them apart. The result is false when no post succeeded.
bool CMessageManager::NotifyMouse(int bit, int kind, quint32 grid, int col, int row, int x, int y)
{
    CSSheetMEMsg m;
    m.m_Grid = grid;
    m.m_iKind = kind;
    m.m_iCol = col;
    m.m_iRow = row;
    m.m_iX = x;
    m.m_iY = y;
    return PostToListeners(bit, &m);
}

bool CMessageManager::NotifyKey(int bit, int kind, quint32 grid, int value)
{
    CSSheetKEMsg m;
    m.m_Grid = grid;
    m.m_iKind = kind;
    m.m_iValue = value;
    return PostToListeners(bit, &m);
}

bool CMessageManager::NotifyMouseMove(quint32 g, int c, int r, int x, int y) { return NotifyMouse(MM_MOUSEMOVE, 0, g, c, r, x, y); }
bool CMessageManager::NotifyLButtonDown(quint32 g, int c, int r, int x, int y) { return NotifyMouse(MM_LBUTTONDOWN, 1, g, c, r, x, y); }
bool CMessageManager::NotifyLButtonDblClk(quint32 g, int c, int r, int x, int y) { return NotifyMouse(MM_LBUTTONDBLCLK, 2, g, c, r, x, y); }
// Bit and kind are separate numberings: this one goes to the listeners of 0x8 and carries kind 3.
bool CMessageManager::NotifyLButtonUp(quint32 g, int c, int r, int x, int y) { return NotifyMouse(MM_LBUTTONUP, 3, g, c, r, x, y); }
bool CMessageManager::NotifyRButtonDown(quint32 g, int c, int r, int x, int y) { return NotifyMouse(MM_RBUTTONDOWN, 4, g, c, r, x, y); }

// Column, row and position keep their default 0 in a wheel message; a reader should use just the
// grid and the delta.
bool CMessageManager::NotifyMouseWheel(quint32 grid, int delta)
{
    CSSheetMEMsg m;
    m.m_Grid = grid;
    m.m_iKind = 5;
    m.m_iWheelDelta = delta;
    return PostToListeners(MM_MOUSEWHEEL, &m);
}

// The gainer is sent as a window id, so the reader has to look it up and allow for a window that
// is gone by then.
bool CMessageManager::NotifyCaptureChanged(quint32 grid, quint32 gainer)
{
    CSSheetMEMsg m;
    m.m_Grid = grid;
    m.m_iKind = 6;
    m.m_CaptureGainer = gainer;
    return PostToListeners(MM_CAPTURECHANGED, &m);
}

// The value is a command number here but a key code in the two methods below; the kind tells the
// reader which.
bool CMessageManager::NotifyClipboardCommand(quint32 g, int command) { return NotifyKey(MM_CLIPBOARD, 0, g, command); }
bool CMessageManager::NotifyKeyDown(quint32 g, int key) { return NotifyKey(MM_KEYDOWN, 1, g, key); }
bool CMessageManager::NotifyKeyUp(quint32 g, int key) { return NotifyKey(MM_KEYUP, 2, g, key); }

bool CMessageManager::NotifyColumnWidthChanged(quint32 grid, int col)
{
    CSSheetCWCMsg m;
    m.m_Grid = grid;
    m.m_iCol = col;
    return PostToListeners(MM_COLWIDTHCHANGED, &m);
}

bool CMessageManager::NotifySize(quint32 grid, int sizeType, int width, int height)
{
    CSSheetSCMsg m;
    m.m_Grid = grid;
    m.m_iSizeType = sizeType;
    m.m_iWidth = width;
    m.m_iHeight = height;
    return PostToListeners(MM_SIZE, &m);
}

bool CMessageManager::NotifyFocusCellMoved(quint32 grid, int oldCol, int oldRow, int newCol, int newRow)
{
    CSSheetNOMsg m;
    m.m_Grid = grid;
    m.m_iOldCol = oldCol;
    m.m_iOldRow = oldRow;
    m.m_iNewCol = newCol;
    m.m_iNewRow = newRow;
    return PostToListeners(MM_FOCUSCELLMOVED, &m);
}
