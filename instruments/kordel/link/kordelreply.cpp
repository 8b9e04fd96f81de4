/*
 * Tells what each line of a reply means purely from its place in the sequence and from whether it
 * is empty; the contents are not looked at. Each Feed call answers with the role of the line given
 * and moves the state on for the next one. One object therefore serves one reply, and no line may
 * be left out or fed twice.
 */
#include "instruments/kordel/link/kordelreply.h"

namespace {
constexpr int kPlantLines = 6;
constexpr int kModuleLines = 16;
} // namespace

bool IsKordelEmptyLine(const QByteArray& line)
{
    return line.isEmpty() || line[0] == '\r';
}

CKordelPlantGrammar::Role CKordelPlantGrammar::Feed(const QByteArray& line)
{
    const bool empty = IsKordelEmptyLine(line);
    switch (m_state) {
    case State::Header:
        if (empty)
            m_state = State::PlantStart;
        return Header;
    case State::PlantStart:
        if (empty) {
            m_state = State::Done;
            return Complete;
        }
        m_index = 1;
        m_state = State::PlantLines;
        return PlantLine;
    case State::PlantLines:
        if (++m_index == kPlantLines)
            m_state = State::GroupStart;
        return PlantLine;
    case State::GroupStart:
        if (empty) {
            m_state = State::PlantStart;
            return PlantEnd;
        }
        m_state = State::ModuleStart;
        return GroupLine;
    case State::ModuleStart:
        // An empty line straight after the group line closes a group without modules.
        if (empty) {
            m_state = State::GroupStart;
            return GroupEnd;
        }
        m_index = 1;
        m_state = State::ModuleLines;
        return ModuleLine;
    case State::ModuleLines:
        if (++m_index == kModuleLines)
            m_state = State::ModuleStart;
        return ModuleLine;
    case State::Done:
        break;
    }
    return Complete;
}

CKordelLogGrammar::Role CKordelLogGrammar::Feed(const QByteArray& line)
{
    const bool empty = IsKordelEmptyLine(line);
    // The role was settled by the lines before; this line can change it only by being empty.
    const Role role = m_next;
    switch (role) {
    case Header:
        if (empty)
            m_next = Plant;
        return Header;
    case Complete:
        return Complete;
    case Sample:
        if (empty) {
            m_next = Plant;
            return SamplesEnd;
        }
        return Sample;
    default:
        break;
    }
    if (empty) {
        m_next = Complete;
        return Complete;
    }
    // Relies on the order of the enumerators: Plant to Mode stand in the order the lines arrive,
    // so adding one gives the next role. From Mode on, Sample repeats until an empty line.
    m_next = role == Mode ? Sample : Role(role + 1);
    return role;
}
