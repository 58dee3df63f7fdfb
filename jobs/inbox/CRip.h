#pragma once
#include "CRipBase.h"

// The holder of the callbacks the host registers; RR_Start copies them to the servers.
class CRip : public CRipBase
{
};
