#pragma once
#include "ActionBlocksTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// One item of a print work (several only for ink-filling categories).
typedef struct TL_JOB_PLANNER_ITEMS
{
    std::string name; // GBK; "默认" in defaults
    int32_t item = 0;
    std::vector<tagTL_ACTIONBLOCKS_GROUP> groups;
    bool operator==(const TL_JOB_PLANNER_ITEMS &o) const
    {
        return name == o.name && item == o.item && groups == o.groups;
    }
} TL_JOB_PLANNER_ITEMS;

// One print work: the action program of one machine mode.
typedef struct tagTL_JOB_PLANNER
{
    std::string name; // GBK display name; empty in defaults
    int32_t mode = 0; // machine mode id, selects the file
    int32_t item = 0; // position in the list AE_PrintWorkRead returns
    std::vector<TL_JOB_PLANNER_ITEMS> items;
    bool operator==(const tagTL_JOB_PLANNER &o) const
    {
        return name == o.name && mode == o.mode && item == o.item && items == o.items;
    }
} TL_JOB_PLANNER;

typedef struct TL_CLEAN_DEVICE
{
    int32_t type = 0;
    int32_t name = 0; // a number, not a text
    int32_t id = 0;
    bool operator==(const TL_CLEAN_DEVICE &o) const { return type == o.type && name == o.name && id == o.id; }
} TL_CLEAN_DEVICE;

// One cleaning entry and its cleaning program.
typedef struct TL_CLEAN_NOZZLE
{
    int32_t item = 0;
    int32_t num = 0;
    std::vector<tagTL_ACTIONBLOCKS_GROUP> groups;
    bool operator==(const TL_CLEAN_NOZZLE &o) const
    {
        return item == o.item && num == o.num && groups == o.groups;
    }
} TL_CLEAN_NOZZLE;

typedef struct TL_CLEAN_PARAM
{
    std::string date; // "YYYY-MM-DD hh:mm:ss" in defaults
    std::string ver;
    std::vector<TL_CLEAN_DEVICE> devices;
    int32_t nozzle = 0;
    std::vector<TL_CLEAN_NOZZLE> nozzles;
    bool operator==(const TL_CLEAN_PARAM &o) const
    {
        return date == o.date && ver == o.ver && devices == o.devices && nozzle == o.nozzle
               && nozzles == o.nozzles;
    }
} TL_CLEAN_PARAM;

typedef struct TL_CLEAN_VER
{
    int64_t version = 0;
    int32_t flags = 0;
} TL_CLEAN_VER;
