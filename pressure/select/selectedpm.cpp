/*
 * Keeps the verdict on a selected product: criterion bits, the values attached to them and the
 * texts. SetRejected, IsRejected and GetRejectValue share one mask and one map, whose key is the
 * whole bits argument and not each single bit. The texts are walked with one cursor per product,
 * so two walks cannot overlap. A combination owns two parts and resets them with itself.
 */
#include "pressure/select/selectedpm.h"

void CSelectedPMBase::SetRejected(quint32 bits, bool set, int value)
{
    if (set)
        m_uCriteria |= bits;
    else
        m_uCriteria &= ~bits;
    if (value == -1)
        return;
    if (set)
        m_Values[int(bits)] = value;
    else
        m_Values.erase(int(bits));
}

bool CSelectedPMBase::IsRejected(quint32 bits, int* pValue) const
{
    // Without a stored value pValue keeps what the caller put there; a stored one is returned even
    // if its bit is clear.
    if (pValue) {
        const auto it = m_Values.find(int(bits));
        if (it != m_Values.end())
            *pValue = it->second;
    }
    return (m_uCriteria & bits) != 0;
}

int CSelectedPMBase::GetRejectValue(quint32 bits) const
{
    const auto it = m_Values.find(int(bits));
    return it == m_Values.end() ? -1 : it->second;
}

void CSelectedPMBase::AddMessages(const QStringList& texts)
{
    m_Messages += texts;
    if (!texts.isEmpty())
        m_bHasMessages = true;
}

QString CSelectedPMBase::GetFirstMessage()
{
    m_iMessageCursor = 0;
    return GetNextMessage();
}

QString CSelectedPMBase::GetNextMessage()
{
    if (m_iMessageCursor < 0 || m_iMessageCursor >= m_Messages.size())
        return QString();
    return m_Messages.at(m_iMessageCursor++);
}

CSelectedWaterTreatmentCombination::CSelectedWaterTreatmentCombination()
    : CSelectedPMBase(eWaterTreatmentCombination), m_pMakeUp(new CSelectedPMBase(eMakeUp)),
      m_pRefill(new CSelectedPMBase(eMakeUp))
{
}

CSelectedWaterTreatmentCombination::~CSelectedWaterTreatmentCombination()
{
    delete m_pMakeUp;
    delete m_pRefill;
}

void CSelectedWaterTreatmentCombination::ResetFlags()
{
    CSelectedPMBase::ResetFlags();
    m_pMakeUp->ResetFlags();
    m_pRefill->ResetFlags();
}
