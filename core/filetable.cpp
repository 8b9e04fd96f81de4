#include "core/filetable.h"

void CFileTable::AddRecord(const SRecord& record)
{
    m_Records.push_back({record.szFileName.left(kMaxText), record.szInstallPath.left(kMaxText)});
}

void CFileTable::Clear()
{
    m_Records.clear();
    m_Cursor = m_Records.cend();
    m_Current = SRecord();
}

void CFileTable::MakeCurrent(Iterator it)
{
    m_Current = *it;
    m_Cursor = std::next(it);
}

bool CFileTable::GetFirst()
{
    if (m_Records.empty())
        return true;
    MakeCurrent(m_Records.cbegin());
    return false;
}

bool CFileTable::GetNext()
{
    if (m_Cursor == m_Records.cend())
        return true;
    MakeCurrent(m_Cursor);
    return false;
}

bool CFileTable::GetAt(POSITION position)
{
    if (position) {
        // Positions are checked against the list, so a stale one cannot reach freed memory.
        for (auto it = m_Records.cbegin(); it != m_Records.cend(); ++it) {
            if (&*it == position) {
                MakeCurrent(it);
                return false;
            }
        }
    }
    m_Cursor = m_Records.cend();
    return true;
}

bool CFileTable::Find(const QString& text)
{
    if (m_Records.empty())
        return false;
    const QString wanted = text.toLower();
    for (auto it = m_Records.cbegin(); it != m_Records.cend(); ++it) {
        if (it->szInstallPath.toLower().contains(wanted)) {
            MakeCurrent(it);
            return true;
        }
    }
    return false;
}

CFileTable::POSITION CFileTable::GetHeadPosition() const
{
    return m_Records.empty() ? nullptr : &m_Records.front();
}

CFileTable::POSITION CFileTable::GetCursor() const
{
    return m_Cursor == m_Records.cend() ? nullptr : &*m_Cursor;
}
