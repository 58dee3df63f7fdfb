/*
 * Converts groups of steps to XML elements and back. Reading goes from the exported call through
 * "group" elements to their children, where the element name picks the parameter set to fill on
 * top of the default values. Attributes are matched by name, so their order in a file is free.
 * Writing walks the same levels and puts out just the set of the step's kind, in a fixed attribute
 * order. The two exported functions each own one static result, so a pointer from an earlier call
 * shows the data of the latest one.
 */
#include "ActionBlocksBase.h"

#include <array>

using xmlvalue::toDouble;
using xmlvalue::toFlag;
using xmlvalue::toInt32;

namespace actionblocks {

namespace {

// The position of a name is its step kind, for reading and for writing, so the order must follow
// TL_ACTIONBLOCKS_KIND. The array is sized by TL_AB_KIND_COUNT: a kind added to the enum needs its
// name here as well, or the last entry is a null pointer.
const std::array<const char *, TL_AB_KIND_COUNT> kKindNames = {
    "xmotor", "ymotor", "zmotor", "icmotor", "simotor", "switch", "flash",
    "wait_motor", "wait", "x_reset", "headinkpump", "if", "endif"};

void addInt(XmlNode &e, const char *name, int32_t v)
{
    // A negative value is handed on as its unsigned 32-bit pattern, -1 as 4294967295. Reading has
    // to turn that back into -1 for a step to survive a save.
    AddNumberAttribute(e.attributes, name, static_cast<uint32_t>(v));
}

void addFlag(XmlNode &e, const char *name, bool v)
{
    AddNumberAttribute(e.attributes, name, v ? 1u : 0u);
}

// The distance of the X, Y and Z motors is a decimal number, that of the
// ink-stack and wiper motors a whole one; the rest of the sets is the same.
void readDistance(const std::string &text, double &d)
{
    d = toDouble(text);
}

// Overload resolution on the field's type selects this form for the whole-number motors, which
// lets one template serve both motor records. A text of "2.7" is stored as 2.
void readDistance(const std::string &text, int32_t &d)
{
    d = toInt32(text);
}

void writeDistance(XmlNode &e, double d)
{
    // Written with six decimals, so 0 becomes "0.000000".
    AddAttribute(e.attributes, "Distance", xmlvalue::fromDouble(d));
}

void writeDistance(XmlNode &e, int32_t d)
{
    addInt(e, "Distance", d);
}

// Sets just the fields whose attributes are present. The others keep what the caller put there,
// which in ReadStep is the default step: without a DistanceMode attribute the mode stays 1. Names
// that belong to the step itself, such as "item", match nothing here.
template <class Motor>
void readMotorParams(const XmlNode &e, Motor &m)
{
    for (const auto &[n, v] : e.attributes) {
        if (n == "Dir")
            m.Dir = toInt32(v);
        else if (n == "Speed")
            m.Speed = toInt32(v);
        else if (n == "show")
            m.show = toFlag(v);
        else if (n == "Distance")
            readDistance(v, m.Distance);
        else if (n == "DistanceMode")
            m.DistanceMode = toInt32(v);
        else if (n == "nSpeedMode")
            m.nSpeedMode = toInt32(v);
    }
}

template <class Motor>
void writeMotorParams(const Motor &m, XmlNode &e)
{
    // The order of these calls is the attribute order of the saved element.
    addInt(e, "Dir", m.Dir);
    addInt(e, "Speed", m.Speed);
    addFlag(e, "show", m.show);
    writeDistance(e, m.Distance);
    addInt(e, "DistanceMode", m.DistanceMode);
    addInt(e, "nSpeedMode", m.nSpeedMode);
}

void writeSwitchParams(const tagTL_ACTIONBLOCKS_SWITCH &s, XmlNode &e)
{
    addInt(e, "Signal", s.Signal);
    addFlag(e, "isLowlevel", s.isLowlevel);
}

// The two modes are read as flags, unlike DistanceMode and TimeMode: a "5" is stored as 1, so a
// mode given in the file ends as 0 or 1.
void readFlashParams(const XmlNode &e, tagTL_ACTIONBLOCKS_FLASH &f)
{
    for (const auto &[n, v] : e.attributes) {
        if (n == "pump_ink")
            f.pump_ink = toFlag(v);
        else if (n == "hz")
            f.hz = toInt32(v);
        else if (n == "delayed_time")
            f.delayed_time = toInt32(v);
        else if (n == "time")
            f.time = toInt32(v);
        else if (n == "show")
            f.show = toFlag(v);
        else if (n == "time_mode")
            f.time_mode = toFlag(v) ? 1 : 0;
        else if (n == "hz_mode")
            f.hz_mode = toFlag(v) ? 1 : 0;
    }
}

void writeFlashParams(const tagTL_ACTIONBLOCKS_FLASH &f, XmlNode &e)
{
    addFlag(e, "pump_ink", f.pump_ink);
    addInt(e, "hz", f.hz);
    addInt(e, "delayed_time", f.delayed_time);
    addInt(e, "time", f.time);
    addFlag(e, "show", f.show);
    addInt(e, "time_mode", f.time_mode);
    addInt(e, "hz_mode", f.hz_mode);
}

void writeWaitMotorParams(const tagTL_ACTIONBLOCKS_WAITMOTOR &w, XmlNode &e)
{
    addInt(e, "type", w.type);
    addFlag(e, "show", w.show);
}

void readWaitParams(const XmlNode &e, tagTL_ACTIONBLOCKS_WAIT &w)
{
    for (const auto &[n, v] : e.attributes) {
        if (n == "TimeMode")
            w.TimeMode = toInt32(v);
        else if (n == "time")
            w.time = toInt32(v);
        else if (n == "show")
            w.show = toFlag(v);
    }
}

void writeWaitParams(const tagTL_ACTIONBLOCKS_WAIT &w, XmlNode &e)
{
    addInt(e, "TimeMode", w.TimeMode);
    addInt(e, "time", w.time);
    addFlag(e, "show", w.show);
}

// Finds the field behind an attribute name, or gives null for a name that is no pump flag, such as
// "remarks". The pointer leads into p and is valid no longer than p.
bool *inkPumpFlag(tagTL_ACTIONBLOCKS_INKPUMP &p, const std::string &name)
{
    static const char *const names[] = {"show", "head1", "head2", "head3", "head4",
                                        "head5", "head6", "head7", "head8"};
    // Paired with names by position: both lists need the same order, and the loop bound is their
    // common length.
    bool *fields[] = {&p.show, &p.head1, &p.head2, &p.head3, &p.head4,
                      &p.head5, &p.head6, &p.head7, &p.head8};
    for (std::size_t i = 0; i < 9; ++i) {
        if (name == names[i])
            return fields[i];
    }
    return nullptr;
}

void readInkPumpParams(const XmlNode &e, tagTL_ACTIONBLOCKS_INKPUMP &p)
{
    for (const auto &[n, v] : e.attributes) {
        if (bool *f = inkPumpFlag(p, n))
            *f = toFlag(v);
    }
}

void writeInkPumpParams(const tagTL_ACTIONBLOCKS_INKPUMP &p, XmlNode &e)
{
    // Values and names pair by position here too, so a changed flag list has to be changed in both
    // arrays and in inkPumpFlag.
    const bool values[] = {p.show, p.head1, p.head2, p.head3, p.head4, p.head5, p.head6, p.head7, p.head8};
    const char *const names[] = {"show", "head1", "head2", "head3", "head4", "head5", "head6", "head7", "head8"};
    for (std::size_t i = 0; i < 9; ++i)
        addFlag(e, names[i], values[i]);
}

// Serves "if" and "endif" alike. WriteStep puts these flags out for "if" alone, so flags read from
// an "endif" are not in the next save.
void readConditionParams(const XmlNode &e, tagTL_ACTIONBLOCKS_CONDITION &c)
{
    for (const auto &[n, v] : e.attributes) {
        if (n == "is5VJudge")
            c.is5VJudge = toFlag(v);
        else if (n == "isLowlevel")
            c.isLowlevel = toFlag(v);
        else if (n == "isFlashJudge")
            c.isFlashJudge = toFlag(v);
        else if (n == "isFlashOpen")
            c.isFlashOpen = toFlag(v);
    }
}

void writeConditionParams(const tagTL_ACTIONBLOCKS_CONDITION &c, XmlNode &e)
{
    addFlag(e, "is5VJudge", c.is5VJudge);
    addFlag(e, "isLowlevel", c.isLowlevel);
    addFlag(e, "isFlashJudge", c.isFlashJudge);
    addFlag(e, "isFlashOpen", c.isFlashOpen);
}

} // namespace

std::string KindElementName(int32_t kind)
{
    // The kind may come straight from a file's "uint" attribute, which ReadStep stores without a
    // range check, so the index has to be tested before the array is used.
    if (kind < 0 || kind >= TL_AB_KIND_COUNT)
        return std::string();
    return kKindNames[static_cast<std::size_t>(kind)];
}

bool ReadStep(const XmlNode &element, tagTL_ACTIONBLOCKS_NODE &step)
{
    // ResetToDefaultStep keeps the remarks, so they are emptied here; a reused step would
    // otherwise carry its old text into an element without remarks.
    step.remarks.clear();
    ResetToDefaultStep(step);
    // Stays -1 when no name matches; the comparison is exact, so "Xmotor" is refused. The step has
    // already been reset by then: on false the caller holds the default step, not its earlier
    // values.
    int32_t kind = -1;
    for (std::size_t k = 0; k < kKindNames.size(); ++k) {
        if (element.name == kKindNames[k])
            kind = static_cast<int32_t>(k);
    }
    if (kind < 0)
        return false;
    step.kind = kind;
    switch (kind) {
    case TL_AB_XMOTOR: readMotorParams(element, step.xmotor); break;
    case TL_AB_YMOTOR: readMotorParams(element, step.ymotor); break;
    case TL_AB_ZMOTOR: readMotorParams(element, step.zmotor); break;
    case TL_AB_ICMOTOR: readMotorParams(element, step.icmotor); break;
    case TL_AB_SIMOTOR: readMotorParams(element, step.simotor); break;
    case TL_AB_SWITCH:
        for (const auto &[n, v] : element.attributes) {
            if (n == "Signal")
                step.switch24v.Signal = toInt32(v);
            else if (n == "isLowlevel")
                step.switch24v.isLowlevel = toFlag(v);
        }
        break;
    case TL_AB_FLASH: readFlashParams(element, step.flash); break;
    case TL_AB_WAIT_MOTOR:
        for (const auto &[n, v] : element.attributes) {
            if (n == "type")
                step.wait_motor.type = toInt32(v);
            else if (n == "show")
                step.wait_motor.show = toFlag(v);
        }
        break;
    case TL_AB_WAIT: readWaitParams(element, step.wait); break;
    case TL_AB_X_RESET:
        for (const auto &[n, v] : element.attributes) {
            if (n == "show")
                step.x_reset = toFlag(v);
        }
        break;
    case TL_AB_HEADINKPUMP: readInkPumpParams(element, step.headinkpump); break;
    case TL_AB_IF:
    case TL_AB_ENDIF: readConditionParams(element, step.condition); break;
    default: break;
    }
    // Runs after the parameters are read, so "uint" can change the kind without moving them. An
    // "xmotor" element with uint 1 and Dir 1 ends as kind 1 with the Dir in xmotor, while ymotor
    // keeps its defaults. Without "uint" the kind from the element name stands.
    for (const auto &[n, v] : element.attributes) {
        if (n == "item")
            step.item = toInt32(v);
        else if (n == "remarks")
            step.remarks = v;
        else if (n == "uint")
            step.kind = toInt32(v);
    }
    return true;
}

bool WriteStep(const tagTL_ACTIONBLOCKS_NODE &step, XmlNode &element)
{
    // The three common attributes go in before the kind is looked at, so they lead the list for
    // any kind.
    element.clear();
    addInt(element, "uint", step.kind);
    addInt(element, "item", step.item);
    AddAttribute(element.attributes, "remarks", step.remarks);
    element.name = KindElementName(step.kind);
    switch (step.kind) {
    case TL_AB_XMOTOR: writeMotorParams(step.xmotor, element); break;
    case TL_AB_YMOTOR: writeMotorParams(step.ymotor, element); break;
    case TL_AB_ZMOTOR: writeMotorParams(step.zmotor, element); break;
    case TL_AB_ICMOTOR: writeMotorParams(step.icmotor, element); break;
    case TL_AB_SIMOTOR: writeMotorParams(step.simotor, element); break;
    case TL_AB_SWITCH: writeSwitchParams(step.switch24v, element); break;
    case TL_AB_FLASH: writeFlashParams(step.flash, element); break;
    case TL_AB_WAIT_MOTOR: writeWaitMotorParams(step.wait_motor, element); break;
    case TL_AB_WAIT: writeWaitParams(step.wait, element); break;
    // The reader takes "show" on a carriage reset, so it is written too.
    case TL_AB_X_RESET: addFlag(element, "show", step.x_reset); break;
    case TL_AB_HEADINKPUMP: writeInkPumpParams(step.headinkpump, element); break;
    case TL_AB_IF: writeConditionParams(step.condition, element); break;
    default: break; // endif: no parameters; unknown kinds stay nameless
    }
    // True for an unknown kind as well: the caller then gets an element with an empty name and
    // just the three common attributes.
    return true;
}

bool ReadStepGroup(const XmlNode &element, tagTL_ACTIONBLOCKS_GROUP &group)
{
    // Emptied before the name is tested, so a refused element leaves an empty group and not the
    // old content.
    group.item = 0;
    group.name.clear();
    group.nodes.clear();
    if (element.name != "group")
        return false;
    for (const auto &[n, v] : element.attributes) {
        if (n == "name")
            group.name = v;
        else if (n == "item")
            group.item = toInt32(v);
    }
    // Children that are no step drop out without failing the group. The steps stay in file order
    // and keep their own item numbers: items 5 and 2 are neither sorted nor renumbered.
    for (const XmlNode &child : element.children) {
        tagTL_ACTIONBLOCKS_NODE step;
        if (ReadStep(child, step))
            group.nodes.push_back(std::move(step));
    }
    return true;
}

bool WriteStepGroup(const tagTL_ACTIONBLOCKS_GROUP &group, XmlNode &element)
{
    element.clear();
    element.name = "group";
    AddAttribute(element.attributes, "name", group.name);
    addInt(element, "item", group.item);
    // The result of WriteStep needs no test, as it has no path that returns false; the children
    // therefore match the steps in number and order.
    for (const auto &step : group.nodes) {
        XmlNode child;
        WriteStep(step, child);
        element.children.push_back(std::move(child));
    }
    return true;
}

} // namespace actionblocks

const std::vector<tagTL_ACTIONBLOCKS_GROUP> *ActionBlocks_XmlNodeToParam(const std::vector<XmlNode> &nodes)
{
    static std::vector<tagTL_ACTIONBLOCKS_GROUP> result;
    // Destroys the groups of the previous call, so references into them end here. The argument
    // cannot be part of this vector, being of another type.
    result.clear();
    for (const XmlNode &node : nodes) {
        tagTL_ACTIONBLOCKS_GROUP group;
        if (actionblocks::ReadStepGroup(node, group))
            result.push_back(std::move(group));
    }
    return &result;
}

const std::vector<XmlNode> *ActionBlocks_ParamToXmlNode(const std::vector<tagTL_ACTIONBLOCKS_GROUP> &groups)
{
    static std::vector<XmlNode> result;
    // The argument may be built from an earlier result: convert first, then replace.
    std::vector<XmlNode> fresh;
    fresh.reserve(groups.size());
    for (const auto &group : groups) {
        XmlNode element;
        actionblocks::WriteStepGroup(group, element);
        fresh.push_back(std::move(element));
    }
    // Swaps in the new content while the vector object itself stays, so the returned address is
    // the same on each call.
    result = std::move(fresh);
    return &result;
}
