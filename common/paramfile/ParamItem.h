#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One parameter of a parameter tree. Texts are GBK byte strings. The type
// text ("int", "uint", "hex", "bool", "float", "double", "string",
// "filepath") decides which value field and which option list are in use;
// with isArray set the option list of that type holds the values offered.
struct ParamItem
{
    std::string name;
    std::string alias;
    std::string type;
    std::string desc;
    bool isArray = false;
    bool boolValue = false;
    int32_t intValue = 0;
    uint32_t uintValue = 0;
    float floatValue = 0.0f;
    double doubleValue = 0.0;
    std::string textValue;
    std::vector<int32_t> intOptions;
    std::vector<uint32_t> uintOptions;
    std::vector<float> floatOptions;
    std::vector<double> doubleOptions;
    std::vector<std::string> textOptions;

    bool operator==(const ParamItem &o) const
    {
        return name == o.name && alias == o.alias && type == o.type && desc == o.desc && isArray == o.isArray
            && boolValue == o.boolValue && intValue == o.intValue && uintValue == o.uintValue
            && floatValue == o.floatValue && doubleValue == o.doubleValue && textValue == o.textValue
            && intOptions == o.intOptions && uintOptions == o.uintOptions && floatOptions == o.floatOptions
            && doubleOptions == o.doubleOptions && textOptions == o.textOptions;
    }
    bool operator!=(const ParamItem &o) const { return !(*this == o); }
};
