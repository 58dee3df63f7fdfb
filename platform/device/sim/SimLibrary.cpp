/*
 * Maps addresses to boards and handles to addresses, and resets or updates all of it together. A
 * handle leads to its address and from there to the board, which is created on first use and
 * outlives its handles. Unplugged addresses are kept apart from the boards, so that an address can
 * be unplugged before its board exists. Test values are set and read by name on a given board.
 */
#include "SimLibrary.h"

#include "ModulePaths.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace tlsim {

namespace {

bool isIpv4(const std::string &s)
{
    int parts = 0;
    std::size_t i = 0;
    while (i <= s.size()) {
        std::size_t j = i;
        int value = 0;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])) && j - i < 3)
            value = value * 10 + (s[j++] - '0');
        if (j == i || value > 255)
            return false;
        ++parts;
        if (j == s.size())
            break;
        if (s[j] != '.')
            return false;
        i = j + 1;
    }
    return parts == 4;
}

bool isUsbId(const std::string &s)
{
    // "P_AAAA V_BBBB"
    if (s.size() != 13 || s.compare(0, 2, "P_") != 0 || s.compare(6, 3, " V_") != 0)
        return false;
    // The fixed texts fill positions 0-1 and 6-8, which leaves 2-5 and 9-12 for the hex digits.
    for (std::size_t k : {2u, 3u, 4u, 5u, 9u, 10u, 11u, 12u})
        if (!std::isxdigit(static_cast<unsigned char>(s[k])))
            return false;
    return true;
}

// Its address lies inside this library, which lets moduleDir find the library's folder.
void anchor() {}

} // namespace

SimLibrary &SimLibrary::instance()
{
    // Never destroyed: threads may still call while the process exits.
    static SimLibrary *lib = new SimLibrary;
    return *lib;
}

// The program folder must be known before setStateDir, whose reset builds the configuration store
// with the default file from that folder. A variable that is set but empty counts as not set.
SimLibrary::SimLibrary()
{
    const char *program = std::getenv("TRELVO_PROGRAM_DIR");
    m_programDir = program && *program ? std::string(program)
                                       : trelvo::paths::moduleDir(reinterpret_cast<const void *>(&anchor));
    const char *env = std::getenv("TRELVO_BOARD_DIR");
    setStateDir(env && *env ? std::string(env) : trelvo::paths::join(m_programDir, "BoardSim"));
}

bool SimLibrary::validAddress(const std::string &address)
{
    // The size must stay below the field size, which leaves room for a closing zero.
    return address.size() < TL_DEVICE_ADDRESS_SIZE && (isIpv4(address) || isUsbId(address));
}

// Characters other than letters, digits, dot and underscore become an underscore: "P_1234 V_5678"
// gives "board_P_1234_V_5678".
std::string SimLibrary::boardFolder(const std::string &address) const
{
    std::string name = address;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_')
            c = '_';
    return m_stateDir + "/board_" + name;
}

void SimLibrary::setStateDir(const std::string &dir)
{
    m_stateDir = dir;
    reset();
}

// m_nextHandle is deliberately left out: numbering goes on, so a handle from before the reset
// stays unknown afterwards. The files in the state folder are not removed, and new boards are
// created on the same folders.
void SimLibrary::reset()
{
    m_boards.clear();
    m_handles.clear();
    m_order.clear();
    m_unplugged.clear();
    m_mainHandle = 0;
    m_commands.clear();
    queues.clear();
    faults.clear();
    clock = SimClock();
    if (!m_stateDir.empty())
        m_config = std::make_unique<ConfigStore>(m_stateDir, defaultConfigFile());
}

std::string SimLibrary::defaultConfigFile() const
{
    return m_programDir.empty() ? std::string() : trelvo::paths::join(m_programDir, "SoftConfig/trelvo_default.xml");
}

// Unlike setStateDir, this keeps boards, handles and the configuration store; the store is only
// told its new seed file.
void SimLibrary::setProgramDir(const std::string &dir)
{
    m_programDir = dir;
    if (m_config)
        m_config->setSeedFile(defaultConfigFile());
}

const TL_PRINTER_CONFIG &SimLibrary::config()
{
    return m_config->current();
}

bool SimLibrary::saveConfig(const TL_PRINTER_CONFIG &cfg)
{
    return m_config->save(cfg);
}

SimBoard *SimLibrary::board(const std::string &address)
{
    if (!validAddress(address))
        return nullptr;
    auto it = m_boards.find(address);
    if (it != m_boards.end())
        return it->second.get();
    auto made = std::make_unique<SimBoard>(address, boardFolder(address), queues, faults);
    SimBoard *b = made.get();
    m_boards.emplace(address, std::move(made));
    // The address may have been unplugged before this board was made, so the new board has to take
    // over that state.
    if (!present(address))
        b->setPlugged(now(), false);
    return b;
}

SimBoard *SimLibrary::boardFor(TLHANDLE h)
{
    auto it = m_handles.find(h);
    if (h == 0 || it == m_handles.end())
        return nullptr;
    return board(it->second);
}

TLHANDLE SimLibrary::open(const std::string &address)
{
    SimBoard *b = board(address);
    if (!b || !b->plugged())
        return 0;
    // Handles are never reused, so a late call with a closed handle fails.
    TLHANDLE h = (m_nextHandle += 1) + 0x5A0000;
    m_handles[h] = address;
    m_order.push_back(h);
    // The new handle is already in m_order, so the first one opened passes 1, the second 2.
    b->link.powerUp(now(), int(m_order.size()));
    return h;
}

// Only the handle goes: the board stays in m_boards, and other handles to the same address keep
// working.
bool SimLibrary::close(TLHANDLE h)
{
    if (!knownHandle(h))
        return false;
    m_handles.erase(h);
    m_order.erase(std::remove(m_order.begin(), m_order.end(), h), m_order.end());
    if (h == m_mainHandle)
        m_mainHandle = 0;
    return true;
}

void SimLibrary::closeAll()
{
    m_handles.clear();
    m_order.clear();
    m_mainHandle = 0;
}

// Several handles may lead to one address, and only the first one met is listed. With handles A
// and B on the same board and B as main handle, B is listed and A is left out.
std::vector<std::pair<TLHANDLE, std::string>> SimLibrary::devices() const
{
    std::vector<std::pair<TLHANDLE, std::string>> list;
    std::vector<std::string> seen;
    auto add = [&](TLHANDLE h) {
        const std::string &address = m_handles.at(h);
        if (std::find(seen.begin(), seen.end(), address) != seen.end())
            return;
        seen.push_back(address);
        list.emplace_back(h, address);
    };
    if (knownHandle(m_mainHandle))
        add(m_mainHandle);
    for (TLHANDLE h : m_order)
        add(h);
    return list;
}

// When the main handle is unset or closed, the oldest handle still open takes its place.
SimBoard *SimLibrary::mainBoard()
{
    if (SimBoard *b = boardFor(m_mainHandle))
        return b;
    return m_order.empty() ? nullptr : boardFor(m_order.front());
}

// The state is noted even when no board exists yet; board() applies it on creation.
void SimLibrary::setPlugged(const std::string &address, bool plugged)
{
    if (plugged)
        m_unplugged.erase(address);
    else
        m_unplugged[address] = true;
    auto it = m_boards.find(address);
    if (it != m_boards.end())
        it->second->setPlugged(now(), plugged);
}

void SimLibrary::updateAll()
{
    // The time is read once, so that all boards move on to the same moment.
    const double t = now();
    const TL_PRINTER_CONFIG &cfg = config();
    for (auto &entry : m_boards)
        entry.second->update(t, cfg);
}

void SimLibrary::log(const std::string &command)
{
    if (m_commands.size() >= kMaxCommands)
        m_commands.pop_front();
    m_commands.push_back(command);
}

bool SimLibrary::setValue(SimBoard &b, const std::string &name, double value)
{
    // Accepts the prefix followed by a whole number below TL_IO_STATE_BYTES: "mb_input.3" gives 3,
    // while "mb_input." and "mb_input.3x" are refused. A number too large for long is held at the
    // limit by strtol and fails the range check. index is written only on success.
    auto indexAfter = [&](const char *prefix, int &index) {
        const std::size_t n = std::strlen(prefix);
        if (name.compare(0, n, prefix) != 0 || name.size() == n)
            return false;
        char *end = nullptr;
        long v = std::strtol(name.c_str() + n, &end, 10);
        if (*end != '\0' || v < 0 || v >= TL_IO_STATE_BYTES)
            return false;
        index = int(v);
        return true;
    };
    int k = 0;
    if (name == "led_error")
        b.io.ledError = uint16_t(value);
    else if (name == "supply_42v_ok")
        b.io.supply42vOk = value != 0;
    else if (name == "comm_port")
        b.io.commPort = uint8_t(value);
    else if (name == "scanner_base_mm")
        b.io.scannerBaseMm = value;
    else if (name == "scanner_baud")
        b.io.scannerBaud = int(value);
    else if (name == "altimetry_height_mm")
        b.motion.setMeasuredHeight(value);
    else if (name == "print_rows_per_ms")
        b.print.setRowsPerMs(value);
    else if (indexAfter("mb_input.", k))
        b.io.mbInputs[k] = uint8_t(value);
    else if (indexAfter("hb_input.", k))
        b.io.hbInputs[k] = uint8_t(value);
    else if (indexAfter("temperature.", k))
        b.io.temperatureOverride[k] = uint16_t(value);
    else
        return false;
    return true;
}

// An unknown name returns false and leaves value as it was. The names here differ from those of
// setValue, so a value that was set cannot be read back through this method.
bool SimLibrary::getValue(SimBoard &b, const std::string &name, double &value)
{
    if (name == "wave_voltage")
        value = b.io.waveVoltage;
    else if (name == "x_code_gear")
        value = b.io.xCodeGear;
    else if (name == "print_rows_received")
        value = double(b.print.rowsReceived());
    else if (name == "clean_heads")
        value = b.maintenance.lastCleanHeads();
    else if (name == "ink_channel")
        value = b.maintenance.inkChannel();
    else if (name == "spray_frequency")
        value = b.maintenance.sprayFrequency();
    else if (name == "outputs_24v")
        value = b.io.outputs24v;
    else
        return false;
    return true;
}

} // namespace tlsim
