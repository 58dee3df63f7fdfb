/*
 * Wraps an accepted descriptor in a WebSocketServerSocket and queues it for
 * nextPendingConnection(), or deletes it on failure.
 */
#include "WebSocketListener.h"

#include "WebSocketServerSocket.h"

void WebSocketListener::incomingConnection(qintptr descriptor)
{
    auto *socket = new WebSocketServerSocket(this);
    if (!socket->accept(descriptor)) {
        delete socket;
        return;
    }
    addPendingConnection(socket);
}
