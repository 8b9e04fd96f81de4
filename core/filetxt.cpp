/*
 * Turns UTF-16LE bytes into comment-free lines, one code unit at a time, and text back into such
 * bytes. A line too long for the caller's capacity leaves in parts: m_bInCutLine carries the
 * unfinished state into the next ReadLine, while the other two flags describe just the part last
 * returned.
 */
#include "core/filetxt.h"

#include <QByteArray>

namespace {
constexpr char16_t kBom = 0xFEFF;

bool ReadUnit(QFile& f, char16_t& u)
{
    char b[2];
    if (f.read(b, 2) != 2)
        return false;
    // Without the quint8 casts a signed char of 0x80 or above would sign-extend and overwrite the
    // other byte; FF FE gives 0xFEFF.
    u = char16_t(quint8(b[0]) | (quint8(b[1]) << 8));
    return true;
}
} // namespace

int CFileTxt::ReadLine(QString* pBuffer, int capacity, int* pLineCounter)
{
    m_bLineCut = false;
    m_bContinuation = false;
    if (!pBuffer || capacity < 2)
        return -1;
    pBuffer->clear();
    if (pos() == 0) {
        m_bInCutLine = false;
        char16_t mark = 0;
        if (!ReadUnit(*this, mark) || mark != kBom)
            return -1;
    }
    QString& line = *pBuffer;
    // Taken before the loop, because endOfLine clears the member before the part is returned.
    bool continuation = m_bInCutLine;
    bool inComment = false;
    char16_t u = 0;
    auto endOfLine = [&] {
        if (pLineCounter)
            ++*pLineCounter;
        m_bInCutLine = false;
    };
    while (ReadUnit(*this, u)) {
        if (u == u'\n') {
            endOfLine();
            inComment = false;
            if (line.endsWith(u'\r'))
                line.chop(1);
            if (!line.isEmpty()) {
                m_bContinuation = continuation;
                return int(line.size());
            }
            // The rest of a cut line held no text, so what follows is a new line, not a
            // continuation.
            continuation = false;
            continue;
        }
        if (inComment)
            continue;
        if (u == u'/' && line.endsWith(u'/')) {
            // The first slash is already stored: "ab//c" yields "ab".
            line.chop(1);
            inComment = true;
            continue;
        }
        line.append(QChar(u));
        if (line.size() >= capacity - 1) {
            // A line end right after the last character that fits does not cut the line.
            const QByteArray next = peek(4);
            // Peeks two units ahead: with capacity 4, "abc" before CR LF comes back whole, its
            // line end consumed and counted.
            if (next.startsWith(QByteArray("\n\0", 2)) || next == QByteArray("\r\0\n\0", 4)) {
                read(next.startsWith('\n') ? 2 : 4);
                endOfLine();
                if (line.endsWith(u'\r'))
                    line.chop(1);
            } else if (next.size() >= 2) {
                m_bLineCut = true;
                m_bInCutLine = true;
            }
            m_bContinuation = continuation;
            return int(line.size());
        }
    }
    // Reached at the end of the file: a last line without LF is returned but not counted.
    m_bContinuation = continuation;
    m_bInCutLine = false;
    return int(line.size());
}

int CFileTxt::WriteText(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2 + 16);
    int written = 0;
    for (QChar c : text) {
        if (c.unicode() == 0)
            break;
        if (c == u'\n')
            bytes.append("\r\0", 2);
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
        // Counts source characters, not bytes: "a\nb" writes 8 bytes and returns 3.
        ++written;
    }
    if (write(bytes) != bytes.size())
        return -1;
    return written;
}

bool CFileTxt::WriteByteOrderMark() { return write("\xFF\xFE", 2) == 2; }
