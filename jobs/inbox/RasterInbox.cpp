/*
 * Implements the exported functions as a thin layer over four process-wide objects: the settings,
 * the callback registrations and the two servers. The register and set functions only change g_rip
 * and g_config; RR_Start() hands both to the servers, which keep their own settings for the run,
 * so changes made while running wait for the next start. RR_Start() and RR_Stop() first check
 * whether they are called on a receiver thread, since such a thread cannot join itself.
 */
#include "RasterInbox.h"

#include "CRip.h"
#include "CRipTcpSever.h"
#include "CRipUdpSever.h"
#include "RipConfig.h"

// The process-wide objects: the host's registrations, and the two servers.
namespace {
// Objects in one source file are destroyed in reverse order, so at process exit both servers stop
// and join their threads before the registrations and settings go away.
RipConfig g_config;
CRip g_rip;
CRipTcpSever g_tcpServer;
CRipUdpSever g_udpServer;

bool setPort(uint16_t *port, unsigned value)
{
    // Tested before the conversion to 16 bits, where 65536 would turn into 0 and mean a port
    // picked by the system. When the value is refused, the stored port stays as it was.
    if (value > 65535)
        return false;
    *port = uint16_t(value);
    return true;
}
} // namespace

// Generates one exported setter per callback: it overwrites the field in g_rip and returns the
// given expression, in which fun is the setter's argument.
#define RR_REGISTER(exportName, Type, field, result)                                                   \
    bool exportName(Type fun)                                                                          \
    {                                                                                                  \
        g_rip.callbacks().field = fun;                                                                 \
        return result;                                                                                 \
    }

// Null is stored too and so removes a callback. The setters with a fixed true report success even
// then; those with fun != nullptr return false, although the callback has been cleared all the
// same.
RR_REGISTER(RR_SetPrintStartFun, RipHeaderFun, m_printStartFun, true)
RR_REGISTER(RR_SetPrintStopFun, RipNotifyFun, m_printStopFun, true)
RR_REGISTER(RR_SetPrintPauseFun, RipNotifyFun, m_printPauseFun, true)
RR_REGISTER(RR_SetPrintContinueFun, RipNotifyFun, m_printContinueFun, true)
RR_REGISTER(RR_SetPrintDataFun, RipDataFun, m_printDataFun, true)
RR_REGISTER(RR_SetPrintFile, RipTextFun, m_printFileFun, true)
RR_REGISTER(RR_SetPrintState, RipCodeFun, m_printStateFun, fun != nullptr)
RR_REGISTER(RR_SetErrorCodeFun, RipCodeFun, m_errorCodeFun, fun != nullptr)
RR_REGISTER(RR_SetClean, RipNotifyFun, m_cleanFun, fun != nullptr)
RR_REGISTER(RR_SetXLeft, RipNotifyFun, m_xLeftFun, fun != nullptr)
RR_REGISTER(RR_SetXRight, RipNotifyFun, m_xRightFun, fun != nullptr)
RR_REGISTER(RR_SetYFront, RipNotifyFun, m_yFrontFun, fun != nullptr)
RR_REGISTER(RR_SetYBack, RipNotifyFun, m_yBackFun, fun != nullptr)
RR_REGISTER(RR_SetZUp, RipNotifyFun, m_zUpFun, fun != nullptr)
RR_REGISTER(RR_SetZDown, RipNotifyFun, m_zDownFun, fun != nullptr)
RR_REGISTER(RR_SetUFront, RipNotifyFun, m_uFrontFun, fun != nullptr)
RR_REGISTER(RR_SetUBack, RipNotifyFun, m_uBackFun, fun != nullptr)
RR_REGISTER(RR_SetXReset, RipNotifyFun, m_xResetFun, fun != nullptr)
RR_REGISTER(RR_SetYReset, RipNotifyFun, m_yResetFun, fun != nullptr)
RR_REGISTER(RR_SetZReset, RipNotifyFun, m_zResetFun, fun != nullptr)
RR_REGISTER(RR_ConnectState, RipNotifyFun, m_connectStateFun, fun != nullptr)
RR_REGISTER(RR_GetXRasterPos, RipValueFun, m_xRasterPosFun, fun != nullptr)
RR_REGISTER(RR_SetPrintProgress, RipValueFun, m_printProgressFun, fun != nullptr)
RR_REGISTER(RR_SetPrintPara, RipTextFun, m_printParaFun, fun != nullptr)
RR_REGISTER(RR_SetRipPara, RipTextFun, m_ripParaFun, fun != nullptr)
RR_REGISTER(RR_SetCmdPrintStartFun, RipTextFun, m_cmdPrintStartFun, fun != nullptr)
RR_REGISTER(RR_SetCmdAnalysisFun, RipTextFun, m_cmdAnalysisFun, fun != nullptr)
RR_REGISTER(RR_SetMotoMoveFun, RipTextFun, m_motoMoveFun, fun != nullptr)
RR_REGISTER(RR_SetMotoPosFun, RipTextFun, m_motoPosFun, fun != nullptr)
RR_REGISTER(RR_SetMotoStateFun, RipQueryFun, m_motoStateFun, fun != nullptr)
RR_REGISTER(RR_SetTaskStateFun, RipQueryFun, m_taskStateFun, fun != nullptr)
RR_REGISTER(RR_SetIOInFun, RipIoFun, m_ioInFun, fun != nullptr)
RR_REGISTER(RR_SetIOOutFun, RipIoFun, m_ioOutFun, fun != nullptr)
RR_REGISTER(RR_SetIOInSignalFun, RipIoFun, m_ioInSignalFun, fun != nullptr)

#undef RR_REGISTER

bool RR_Start()
{
    // A host callback runs on a thread the restart would have to join.
    if (CRipBase::onOwnThread())
        return false;
    // Brings both servers down before either comes up again, so the old command thread is not
    // still serving while the raster side restarts.
    RR_Stop();
    // Both results are stored first; joining the two calls with && would skip the command side
    // whenever the raster side failed.
    const bool tcp = g_tcpServer.start(g_rip.callbacks(), g_config);
    const bool udp = g_udpServer.start(g_rip.callbacks(), g_config);
    return tcp && udp;
}

bool RR_Stop()
{
    if (CRipBase::onOwnThread()) {
        // From a host callback: the servers end by themselves once it returns.
        g_tcpServer.requestStop();
        g_udpServer.requestStop();
        return true;
    }
    // Returns only after all receiver threads are joined, so no callback is running or will run
    // until the next start.
    g_tcpServer.stop();
    g_udpServer.stop();
    return true;
}

bool RR_SetTcpPort(unsigned port)
{
    return setPort(&g_config.tcpPort, port);
}

unsigned RR_GetTcpPort()
{
    // Read once into a local, because the accept thread may set it to 0 between a test and a
    // second read. It also shows the port the system picked when the stored one is 0.
    const unsigned listening = g_tcpServer.listeningPort();
    return listening ? listening : g_config.tcpPort;
}

bool RR_SetUdpPort(unsigned port)
{
    return setPort(&g_config.udpPort, port);
}

unsigned RR_GetUdpPort()
{
    const unsigned bound = g_udpServer.boundPort();
    return bound ? bound : g_config.udpPort;
}

bool RR_SetBindAddress(const char *address)
{
    return g_config.setBindAddress(address);
}

bool RR_SetAllowedPeers(const char *addresses)
{
    return g_config.setAllowedPeers(addresses);
}

bool RR_SetPrintFileFolder(const char *folder)
{
    return g_config.setPrintFileFolder(folder);
}

bool RR_SetLimits(const RipLimits *limits)
{
    // Null is refused here because the next line dereferences the pointer.
    if (!limits)
        return false;
    g_config.setLimits(*limits);
    return true;
}

bool RR_SetLogFun(RipTextFun fun)
{
    g_config.setLogFun(fun);
    return true;
}
