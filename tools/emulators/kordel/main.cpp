// kordel-emulator: the older instrument on a pseudo-terminal (see emulator.h and the README).

#include "emulator.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace kordelemu;
using Clock = std::chrono::steady_clock;

namespace {

// Plays the instrument on the master side of a pseudo-terminal, with its store loaded from a file
// and saved after changes. Run waits on standard input and on the line: line bytes pass through
// HandleInput, which cuts out records, to HandleRecord and Answer, while control lines go to
// HandleControl. A reply line counts as taken when '!' comes back, and control lines are still
// obeyed during that wait, so the store, the terminal or a fault can change in the middle of a
// reply. With a measure seed the program updates the store file and ends without a terminal.
struct Options {
    std::string link, store, log;
    // Sets the pace in both directions; zero or less switches the pacing off.
    long baud = 19200;
    std::string reply1 = "KORDEL", firmware = "QK3A.1 STD", imperial = "0";
    std::string measure; // the seed of a measuring run on the store alone
};

// One thread does all the work, so nothing is locked. ReadControl is also called from inside
// WaitAck, though, so code that has just sent a line must not count on m_master or the store being
// as they were before it.
class Emulator {
public:
    explicit Emulator(Options options) : m_opt(std::move(options)) {}
    int Run();

private:
    bool Plug();
    void Unplug();
    void HandleControl(const std::string& line);
    void HandleInput(const char* p, ssize_t n);
    void HandleRecord(const std::string& wire);
    void Answer(unsigned char command, const std::string& data);
    // Sends a line and waits a second for its '!'; false when it did not come.
    bool SendLine(const std::string& text);
    bool SendLines(const std::vector<std::string>& lines);
    // With the endless-header fault armed, sends header lines for as long as they are taken.
    bool SendEndlessHeader(const std::string& title);
    void SendAck();
    void WriteRaw(const std::string& bytes, int pauseMs = 0);
    void PaceReceived(ssize_t n);
    bool WaitAck();
    void ReadControl();
    void Log(const std::string& text);
    void Save();
    Plant* FindPlant(const std::string& name);
    bool FindModule(long uid, Plant*& plant, size_t& group, size_t& index);

    Options m_opt;
    Store m_store;
    // Both are -1 while unplugged, and the other methods test m_master for that.
    int m_master = -1, m_slave = -1;
    std::string m_path;
    std::string m_input;   // bytes of a record still coming
    std::string m_control; // a control line still coming
    // The earliest moment the next character may go out; m_nextIn is its counterpart for received
    // bytes, kept apart so that each direction has its own pace.
    Clock::time_point m_nextChar = Clock::now();
    Clock::time_point m_nextIn = Clock::now();
    bool m_quit = false;
    // faults
    bool m_bangInLine = false, m_noEol = false, m_lfFirst = false, m_errorHeader = false, m_badNumber = false;
    bool m_endlessHeader = false;
    std::string m_errorHeaderReply = "ERROR"; // the refusal line of the next header
    // m_silence counts the well-formed records still to be left unanswered; m_slowMs is the pause
    // between the characters of the next line sent, and is used up by that line.
    int m_silence = 0, m_slowMs = 0;
    // the project being sent (0x90-0x92)
    Plant* m_sending = nullptr;
    std::string m_module;
    unsigned m_records = 0, m_badRecords = 0;
};

// Lower-case digits give -1 like any other foreign character, since the records are upper-case
// hex.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// Takes blanks and zero bytes off the end but just blanks off the front, so names compare equal
// whatever their padding.
std::string Trim(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return s.substr(i);
}

// A fixed field of the data: up to its first zero byte, trailing blanks dropped.
std::string Field(const std::string& data, size_t offset, size_t width)
{
    // A record may be shorter than its layout; substr would throw for an offset past the end, so a
    // missing field reads as empty.
    if (offset >= data.size())
        return {};
    std::string f = data.substr(offset, width);
    const size_t zero = f.find('\0');
    if (zero != std::string::npos)
        f.resize(zero);
    return Trim(f);
}

std::string Number(double v, int decimals)
{
    // Fixed decimals, so 0.36 with five of them gives "0.36000".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string Today(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // Local time, as a person would read it off the instrument's clock.
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

std::string Hex(const std::string& bytes)
{
    static const char* d = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a plain char may be negative from 0x80 on and would index before
    // the table. 0xA5 gives "A5".
    for (unsigned char c : bytes) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

const char* CommandName(unsigned char c)
{
    switch (c) {
    case 0x85: return "identify";
    case 0x86: return "erase plants";
    case 0x87: return "erase logs";
    case 0x88: return "send plants";
    case 0x89: return "send logs";
    case 0x90: return "project header";
    case 0x91: return "module start";
    case 0x92: return "valve";
    case 0x93: return "replace plant";
    default: return "unknown command";
    }
}

bool Emulator::Plug()
{
    // O_NOCTTY keeps the terminal from becoming the emulator's controlling terminal.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        return false;
    const char* name = ::ptsname(m_master);
    if (!name)
        return false;
    m_path = name;
    // Our own descriptor of the slave keeps the line up while the program opens and closes it.
    m_slave = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slave < 0)
        return false;
    // Raw mode stops the terminal from echoing bytes back and from translating line ends, either
    // of which would corrupt the exchange. The master is made non-blocking, so a full buffer shows
    // up in WriteRaw as EAGAIN instead of stopping the emulator.
    termios t{};
    ::tcgetattr(m_slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(m_slave, TCSANOW, &t);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // The link gives the program a fixed path although the terminal's own name can differ at each
    // plug. An old link is removed first, because symlink fails on a name that exists.
    if (!m_opt.link.empty()) {
        ::unlink(m_opt.link.c_str());
        if (::symlink(name, m_opt.link.c_str()) != 0)
            return false;
    }
    // Half a record from before an unplug must not be joined to the first bytes after the new
    // plug.
    m_input.clear();
    return true;
}

void Emulator::Unplug()
{
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = m_master = -1;
    // A pulled cable ends the transfer: later module and valve records are acknowledged but not
    // stored until a new header is accepted. What was already saved of the plant stays in the
    // store.
    m_sending = nullptr;
}

void Emulator::Log(const std::string& text)
{
    if (m_opt.log.empty())
        return;
    // Opened and closed for each entry, so the file is up to date for a test that reads it while
    // the emulator runs.
    std::ofstream out(m_opt.log, std::ios::app);
    out << text << '\n';
}

void Emulator::Save()
{
    // A failed write is reported and the emulator goes on with the store in memory.
    if (!WriteStore(m_opt.store, m_store))
        std::cerr << "kordel-emulator: the store could not be written\n";
}

void Emulator::PaceReceived(ssize_t n)
{
    // What the program wrote at once reaches the instrument at the line's speed: the bytes are
    // handled a character time each after the previous ones.
    if (m_opt.baud <= 0)
        return;
    // Each byte is counted as 11 bit times: at 19200 baud that is about 0.57 ms, so 40 bytes take
    // about 23 ms. Taking the later of the old mark and now keeps an idle spell from being
    // credited to the next bytes.
    m_nextIn = std::max(m_nextIn, Clock::now()) + std::chrono::nanoseconds(11'000'000'000LL * n / m_opt.baud);
    std::this_thread::sleep_until(m_nextIn);
}

void Emulator::WriteRaw(const std::string& bytes, int pauseMs)
{
    if (m_master < 0)
        return;
    const auto charTime = m_opt.baud > 0 ? std::chrono::nanoseconds(11'000'000'000LL / m_opt.baud)
                                         : std::chrono::nanoseconds(0);
    size_t i = 0;
    while (i < bytes.size()) {
        size_t n = bytes.size() - i;
        // When paced, one character goes out at a time; with no baud rate and no pause the whole
        // rest is offered to write at once.
        if (m_opt.baud > 0 || pauseMs > 0) {
            n = 1;
            // Paced as the line would: a character time after the previous character.
            m_nextChar = std::max(m_nextChar, Clock::now());
            // The pause lies between characters, so the first one is not held back by it.
            if (pauseMs > 0 && i > 0)
                m_nextChar += std::chrono::milliseconds(pauseMs);
            std::this_thread::sleep_until(m_nextChar);
            m_nextChar += charTime;
        }
        // write may take fewer bytes than offered, so the index moves on by what was really taken.
        const ssize_t w = ::write(m_master, bytes.data() + i, n);
        if (w > 0) {
            i += size_t(w);
        } else if (w < 0 && (errno == EAGAIN || errno == EINTR)) {
            // The buffer is full or a signal came in: wait up to 100 ms for room, then try the
            // same bytes again.
            pollfd p{m_master, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else {
            // Other errors end the sending without a message; the acknowledgement that then fails
            // to come tells the caller.
            return;
        }
    }
}

void Emulator::SendAck()
{
    WriteRaw("!");
}

bool Emulator::WaitAck()
{
    // A fixed end time, so control lines and interrupted polls cannot stretch the second.
    const auto deadline = Clock::now() + std::chrono::seconds(1);
    while (m_master >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        // The line comes first here and standard input second, the reverse of the order in Run.
        pollfd p[2] = {{m_master, POLLIN, 0}, {0, POLLIN, 0}};
        if (::poll(p, 2, int(left)) <= 0)
            continue;
        if (p[1].revents & (POLLIN | POLLHUP))
            ReadControl();
        // The control line just read may have been "unplug", which closes the descriptor.
        if (m_master < 0)
            return false;
        if (p[0].revents & POLLIN) {
            char c;
            // Reads a single byte, so that whatever follows the '!' stays in the terminal for Run
            // to pick up.
            if (::read(m_master, &c, 1) == 1) {
                if (c == '!')
                    return true;
                // The byte is kept because it may be the ':' of that record; HandleInput would
                // otherwise find a record without its start.
                m_input += c; // the program gave up on this reply: a new record begins
                return false;
            }
        }
    }
    return false;
}

bool Emulator::SendLine(const std::string& text)
{
    std::string bytes = text + "\r\n";
    int pause = 0;
    // Each of these faults spoils one line and then clears itself. If several are armed they are
    // spent one per line, in the order of the tests.
    if (m_noEol) {
        m_noEol = false;
        // 250 characters that replace the text and have no line end.
        bytes = std::string(250, 'X');
    } else if (m_bangInLine) {
        m_bangInLine = false;
        // The '!' lands in the middle, counting the line end: "KORDEL" goes out as "KORD!EL".
        bytes.insert(bytes.size() / 2, "!");
    } else if (m_lfFirst) {
        m_lfFirst = false;
        bytes.insert(0, "\n");
    }
    // Tested apart from the chain above, so a slow line can be a spoilt one as well.
    if (m_slowMs > 0) {
        pause = m_slowMs;
        m_slowMs = 0;
    }
    WriteRaw(bytes, pause);
    return WaitAck();
}

// True means that the fault took over the command and the caller must not send its normal reply;
// it says nothing about acknowledgements.
bool Emulator::SendEndlessHeader(const std::string& title)
{
    if (!m_endlessHeader)
        return false;
    m_endlessHeader = false;
    // Ends when an acknowledgement fails to come, which includes the terminal being unplugged
    // during the wait.
    while (SendLine(title)) {
    }
    Log("endless header stopped: no acknowledgement within a second");
    return true;
}

bool Emulator::SendLines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        // The rest of the reply is dropped at the first line that is not acknowledged.
        if (!SendLine(line)) {
            Log("reply stopped: no acknowledgement within a second");
            return false;
        }
    }
    return true;
}

Plant* Emulator::FindPlant(const std::string& name)
{
    for (Plant& plant : m_store.plants) {
        if (Trim(plant.lines[0]) == name)
            return &plant;
    }
    return nullptr;
}

// The first match in store order wins. It hands back indices rather than a module pointer, because
// dropping a circuit needs its place in the group.
bool Emulator::FindModule(long uid, Plant*& plant, size_t& group, size_t& index)
{
    for (Plant& p : m_store.plants) {
        for (size_t g = 0; g < p.groups.size(); ++g) {
            for (size_t i = 0; i < p.groups[g].modules.size(); ++i) {
                if (std::atol(p.groups[g].modules[i].lines[1].c_str()) == uid) {
                    plant = &p;
                    group = g;
                    index = i;
                    return true;
                }
            }
        }
    }
    return false;
}

void Emulator::Answer(unsigned char command, const std::string& data)
{
    switch (command) {
    case 0x85: {
        const std::string replies[3] = {m_opt.reply1, m_opt.firmware, m_opt.imperial};
        // The three replies go out in a fixed order. One given as "!" is sent as a bare
        // acknowledgement, and nothing is awaited after it.
        for (const std::string& reply : replies) {
            if (reply == "!") {
                SendAck();
            } else if (!SendLine(reply)) {
                return;
            }
        }
        return;
    }
    case 0x86:
        m_store.plants.clear();
        // The plant it points to was just destroyed with the list.
        m_sending = nullptr;
        Save();
        SendAck();
        return;
    case 0x87:
        m_store.logs.clear();
        Save();
        SendAck();
        return;
    case 0x88: {
        if (SendEndlessHeader("KORDEL SAVED DATA"))
            return;
        // The whole reply is copied into strings before the first line goes out, so a control line
        // obeyed between two lines cannot alter the rest of it.
        std::vector<std::string> lines = {"KORDEL SAVED DATA", Today("%Y.%m.%d"), ""};
        const std::vector<std::string> body = PlantLines(m_store);
        lines.insert(lines.end(), body.begin(), body.end());
        SendLines(lines);
        return;
    }
    case 0x89: {
        if (SendEndlessHeader("KORDEL LOGGED DATA"))
            return;
        std::vector<std::string> lines = {"KORDEL LOGGED DATA", Today("%Y.%m.%d"), ""};
        std::vector<std::string> body = LogLines(m_store);
        // Without a logging there is no line to spoil, so the fault stays armed for a later
        // request. The bad text goes in after eight lines, as many as a logging has head lines,
        // and is an extra line rather than a replacement.
        if (m_badNumber && !m_store.logs.empty()) {
            m_badNumber = false;
            body.insert(body.begin() + 8, "abc");
        }
        lines.insert(lines.end(), body.begin(), body.end());
        SendLines(lines);
        return;
    }
    case 0x90: {
        // The name starts at byte 1, after one leading byte that is not read here.
        const std::string name = Field(data, 1, 21);
        // The header is answered twice: first '!' for the record itself, then a line with the
        // verdict, "OK" or the refusal.
        SendAck();
        // A name already in the store is refused, so a plant must be removed with 0x93 or 0x86
        // before it can be sent again. The armed fault refuses one header whatever its name.
        if (m_errorHeader || FindPlant(name)) {
            const std::string reply = m_errorHeader ? m_errorHeaderReply : "ERROR";
            m_errorHeader = false;
            m_sending = nullptr;
            SendLine(reply);
            return;
        }
        Plant plant;
        plant.lines = {name, Today("%Y.%m.%d"), Today("%H:%M:%S"), Field(data, 22, 12), Field(data, 34, 11),
                       Field(data, 45, 11)};
        m_store.plants.push_back(plant);
        // Taken after push_back, which may move the plants. The pointer goes stale whenever the
        // vector grows or shrinks, so a new case that does either must set or clear it too.
        m_sending = &m_store.plants.back();
        m_module.clear();
        Save();
        SendLine("OK");
        return;
    }
    case 0x91:
        m_module = Field(data, 0, 11);
        if (m_sending) {
            // Each module record opens a new group, even for a name seen before. Its own line, the
            // partner valve's Dp, starts as "0" until a measuring run.
            m_sending->groups.push_back(Group{"0", {}});
            Save();
        }
        SendAck();
        return;
    case 0x92:
        // 55 is the end of the last field read, 44 + 11, so a shorter record stores nothing. It is
        // still acknowledged, as is a valve with no project open.
        if (m_sending && data.size() >= 55) {
            // Gives a valve that comes before any module record a group to go into, since back()
            // on an empty list is undefined.
            if (m_sending->groups.empty())
                m_sending->groups.push_back(Group{"0", {}});
            // High byte first: 0x01 0x02 gives 258. The casts keep bytes from 0x80 on from turning
            // negative.
            const unsigned uid = (unsigned char)data[1] * 256u + (unsigned char)data[2];
            const std::string type = Field(data, 15, 12);
            const bool byKv = type == "Kv-Mod" || type == "Cv-Mod";
            const double flow = std::atof(Field(data, 33, 11).c_str());
            Module module;
            module.lines = {m_module, std::to_string(uid), std::to_string((unsigned char)data[3]), Field(data, 4, 11),
                            type, Field(data, 27, 6), Number(flow / 1000.0, 5), "0", "0", "0", "0", "0", "0", "0",
                            Field(data, 44, 11), byKv ? "1" : "0"};
            m_sending->groups.back().modules.push_back(module);
            Save();
        }
        SendAck();
        return;
    case 0x93: {
        const std::string name = Field(data, 0, 21);
        // Takes out the plants of that name; a name that is not there is acknowledged all the
        // same. The new version then arrives as an ordinary header.
        m_store.plants.erase(std::remove_if(m_store.plants.begin(), m_store.plants.end(),
                                 [&](const Plant& p) { return Trim(p.lines[0]) == name; }),
            m_store.plants.end());
        // erase moves the plants behind the gap, so the pointer cannot be kept even when another
        // plant was removed.
        m_sending = nullptr;
        Save();
        SendAck();
        return;
    }
    default:
        Log("no answer to an unknown command");
        return;
    }
}

void Emulator::HandleRecord(const std::string& wire)
{
    unsigned char command = 0;
    std::string data, reason;
    // A bad record gets no answer at all, so the sender learns of it by its own time limit.
    if (!DecodeRecord(wire, command, data, reason)) {
        ++m_badRecords;
        Log("bad record " + wire + ": " + reason + " (no answer)");
        std::cerr << "kordel-emulator: bad record " << wire << ": " << reason << '\n';
        return;
    }
    ++m_records;
    char code[8];
    std::snprintf(code, sizeof code, "%02X", command);
    Log(wire + "  " + code + " " + CommandName(command) + (data.empty() ? "" : " data " + Hex(data)));
    // Counted after decoding, so "silence 2" swallows two well-formed records, and damaged ones in
    // between do not use it up.
    if (m_silence > 0) {
        --m_silence;
        Log("silent");
        return;
    }
    Answer(command, data);
}

void Emulator::HandleInput(const char* p, ssize_t n)
{
    // A read can end anywhere in a record, so bytes are gathered here and cut into records as they
    // become complete.
    m_input.append(p, size_t(n));
    while (true) {
        const size_t start = m_input.find(':');
        if (start == std::string::npos) {
            m_input.clear(); // acknowledgements and noise between records
            return;
        }
        m_input.erase(0, start);
        // Looked up from position 1, past this record's own colon, to notice a new record that
        // begins inside this one.
        const size_t next = m_input.find(':', 1);
        if (m_input.size() < 3)
            return;
        const int hi = HexValue(m_input[1]), lo = HexValue(m_input[2]);
        // The fixed part is 11 characters: the colon, two of length, four zeros, two of command
        // and two of checksum. Each data byte adds two, so ":02" announces 15. Zero marks a length
        // that is not hex.
        const size_t total = hi < 0 || lo < 0 ? 0 : 11 + 2 * size_t(hi * 16 + lo);
        // A second colon before the announced end means that characters were lost, as none can
        // occur in hex. It is reported at once instead of waiting for the missing ones, which
        // would eat into the next record.
        if (total == 0 || (next != std::string::npos && next < total)) {
            // Damaged: up to the next record start.
            const std::string bad = m_input.substr(0, next == std::string::npos ? m_input.size() : next);
            ++m_badRecords;
            Log("bad record " + bad + ": damaged (no answer)");
            std::cerr << "kordel-emulator: bad record " << bad << '\n';
            m_input.erase(0, bad.size());
            continue;
        }
        // Still incomplete: the bytes stay for the next call.
        if (m_input.size() < total)
            return;
        const std::string wire = m_input.substr(0, total);
        // Removed before it is handled, because WaitAck may append the first byte of the next
        // record to m_input while the answer is being sent.
        m_input.erase(0, total);
        HandleRecord(wire);
    }
}

void Emulator::HandleControl(const std::string& line)
{
    std::istringstream in(line);
    std::string word, arg;
    in >> word;
    std::string reply = "ok";
    if (word == "fault") {
        in >> arg;
        if (arg == "bang-in-line") m_bangInLine = true;
        else if (arg == "no-eol") m_noEol = true;
        else if (arg == "lf-first") m_lfFirst = true;
        else if (arg == "silence") in >> m_silence;
        else if (arg == "slow") in >> m_slowMs;
        else if (arg == "error-header") {
            // The rest of the line, when given, is the refusal the instrument sends.
            std::string text;
            std::getline(in, text);
            // With nothing but blanks the search gives npos and the erase empties the text, so the
            // reply falls back to "ERROR" and a text from an earlier fault does not linger.
            text.erase(0, text.find_first_not_of(' '));
            m_errorHeaderReply = text.empty() ? "ERROR" : text;
            m_errorHeader = true;
        }
        else if (arg == "bad-number") m_badNumber = true;
        else if (arg == "endless-header") m_endlessHeader = true;
        else reply = "error unknown fault";
    } else if (word == "unplug") {
        Unplug();
    } else if (word == "plug") {
        // Plugging while plugged in changes nothing and just repeats the path.
        if (m_master < 0 && !Plug())
            reply = "error no pseudo-terminal";
        else
            reply = "ok " + m_path;
    } else if (word == "status") {
        // The path is that of the last plug and stays in the answer after an unplug.
        reply = "ok path " + m_path + " plugged " + (m_master >= 0 ? "1" : "0") + " plants "
                + std::to_string(m_store.plants.size()) + " logs " + std::to_string(m_store.logs.size()) + " records "
                + std::to_string(m_records) + " bad " + std::to_string(m_badRecords);
    } else if (word == "move" || word == "drop") {
        long uid = 0, position = 0;
        in >> uid;
        Plant* plant = nullptr;
        size_t g = 0, i = 0;
        if (!FindModule(uid, plant, g, i)) {
            reply = "error no circuit " + std::to_string(uid);
        } else if (word == "move") {
            in >> position;
            plant->groups[g].modules[i].lines[2] = std::to_string(position);
            Save();
        } else {
            plant->groups[g].modules.erase(plant->groups[g].modules.begin() + long(i));
            Save();
        }
    } else if (word == "add") {
        std::string parent, name;
        in >> parent >> name;
        bool added = false;
        for (Plant& plant : m_store.plants) {
            for (Group& group : plant.groups) {
                if (!added && !group.modules.empty() && group.modules[0].lines[0] == parent) {
                    // A copy of the group's last circuit, measurements included, with uid 0, the
                    // new name and the next position: 3 in a group of two.
                    Module module = group.modules.back();
                    module.lines[1] = "0";
                    module.lines[2] = std::to_string(group.modules.size() + 1);
                    module.lines[3] = name;
                    group.modules.push_back(module);
                    added = true;
                }
            }
        }
        if (added)
            Save();
        else
            reply = "error no module " + parent;
    } else if (word == "measure") {
        unsigned seed = 1;
        in >> seed;
        reply = "ok measured " + std::to_string(MeasureStore(m_store, seed)) + " circuits";
        Save();
    } else if (word == "quit") {
        m_quit = true;
    } else if (!word.empty()) {
        reply = "error unknown control line";
    }
    // One reply line for each control line that is not blank, flushed at once so that a test
    // reading through a pipe does not wait for it.
    if (!word.empty()) {
        std::cout << reply << std::endl;
    }
}

void Emulator::ReadControl()
{
    char buf[512];
    const ssize_t n = ::read(0, buf, sizeof buf);
    if (n <= 0) {
        m_quit = true; // standard input closed: the test or the person is gone
        return;
    }
    // A read may bring half a line or several lines; what follows the last line end waits for the
    // next read.
    m_control.append(buf, size_t(n));
    size_t eol;
    while ((eol = m_control.find('\n')) != std::string::npos) {
        std::string line = m_control.substr(0, eol);
        m_control.erase(0, eol + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        HandleControl(line);
    }
}

int Emulator::Run()
{
    std::string error;
    if (!ReadStore(m_opt.store, m_store, error)) {
        std::cerr << "kordel-emulator: " << m_opt.store << ": " << error << '\n';
        return 2;
    }
    if (!Plug()) {
        std::cerr << "kordel-emulator: no pseudo-terminal: " << std::strerror(errno) << '\n';
        return 1;
    }
    // Printed once the terminal is open, so whoever started the emulator can wait for this line
    // and then connect.
    std::cout << (m_opt.link.empty() ? m_path : m_opt.link) << std::endl;
    while (!m_quit) {
        pollfd p[2] = {{0, POLLIN, 0}, {m_master, POLLIN, 0}};
        // While unplugged just standard input is watched, without a time limit, until "plug" or
        // "quit" comes.
        const int r = ::poll(p, m_master >= 0 ? 2 : 1, -1);
        if (r < 0 && errno != EINTR)
            break;
        // The hang-up has to be tested too: a closed input may report that alone, and poll would
        // then return at once for ever.
        if (p[0].revents & (POLLIN | POLLHUP))
            ReadControl();
        // m_master is looked at again because the control line just handled may have unplugged it.
        if (m_master >= 0 && (p[1].revents & POLLIN)) {
            char buf[512];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n > 0) {
                PaceReceived(n);
                HandleInput(buf, n);
            }
        }
    }
    // Reached after "quit", a closed standard input or a failed poll; the link is removed so that
    // no path to a dead terminal is left.
    Unplug();
    if (!m_opt.link.empty())
        ::unlink(m_opt.link.c_str());
    return 0;
}

void Usage(std::ostream& out = std::cerr)
{
    out << "usage: kordel-emulator [--store FILE] [--log FILE] [--link PATH] [--baud N]\n"
                 "                       [--reply1 TEXT] [--firmware TEXT] [--imperial 0|1]\n"
                 "  replies may be \"!\" for a bare acknowledgement; control lines on standard input:\n"
                 "  fault bang-in-line|no-eol|lf-first|silence N|slow MS|error-header [LINE]|bad-number|endless-header,\n"
                 "  unplug, plug, status, move UID POSITION, drop UID, add PARENT NAME,\n"
                 "  measure [SEED] (every circuit of the stored plants measured from its design values), quit\n"
                 "or: kordel-emulator --store FILE --measure SEED (measures the store and ends)\n";
}

} // namespace

int main(int argc, char** argv)
{
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. False when the option stands last.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string baud;
        bool ok = true;
        if (a == "--help") {
            Usage(std::cout);
            return 0;
        }
        if (a == "--store") ok = value(opt.store);
        else if (a == "--log") ok = value(opt.log);
        else if (a == "--link") ok = value(opt.link);
        else if (a == "--reply1") ok = value(opt.reply1);
        else if (a == "--firmware") ok = value(opt.firmware);
        else if (a == "--imperial") ok = value(opt.imperial);
        else if (a == "--measure") ok = value(opt.measure);
        else if (a == "--baud") {
            ok = value(baud);
            // Text that is no number gives 0, which switches the pacing off.
            opt.baud = std::atol(baud.c_str());
        } else ok = false;
        if (!ok) {
            Usage();
            return 2;
        }
    }
    if (!opt.measure.empty()) {
        Store store;
        std::string error;
        if (!ReadStore(opt.store, store, error)) {
            std::cerr << "kordel-emulator: " << opt.store << ": " << error << '\n';
            return 2;
        }
        // The same seed on the same store gives the same deviations, so a test can repeat a
        // measuring run.
        const int measured = MeasureStore(store, unsigned(std::strtoul(opt.measure.c_str(), nullptr, 10)));
        if (!WriteStore(opt.store, store)) {
            std::cerr << "kordel-emulator: the store could not be written\n";
            return 1;
        }
        std::cout << "ok measured " << measured << " circuits" << std::endl;
        return 0;
    }
    return Emulator(opt).Run();
}
