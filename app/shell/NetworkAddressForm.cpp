/*
 * Checks the adapter fields as typed and moves them into and out of a record's fixed 64-byte
 * texts. All checks run on local copies first, so the record changes completely or not at all.
 */
#include "NetworkAddressForm.h"

#include "AdapterCommands.h"
#include "RecordText.h"

#include <algorithm>
#include <cstring>

namespace {

// One byte less than the record's fields, which leaves room for the closing zero.
constexpr std::size_t kTextBytes = 63;

void put(char (&field)[64], const QString &text)
{
    // Clearing the whole field ends the text and removes the tail of a longer old address.
    std::memset(field, 0, sizeof field);
    const QByteArray bytes = text.toLatin1();
    std::memcpy(field, bytes.constData(), std::min<std::size_t>(std::size_t(bytes.size()), kTextBytes));
}

} // namespace

bool NetworkAddressForm::isAddress(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    // Characters outside Latin-1 do not survive the round trip, so they fail here.
    return std::size_t(bytes.size()) <= kTextBytes && QString::fromLatin1(bytes) == text &&
           AdapterCommands::isDottedIpv4(bytes.toStdString());
}

NetworkAddressForm::Field NetworkAddressForm::fill(MacAdapterInfo &record, const Fields &f)
{
    QString address = f.address, mask = f.mask, gateway = f.gateway;
    if (f.dhcp) {
        for (QString *text : {&address, &mask, &gateway})
            if (!isAddress(*text))
                text->clear();
    } else {
        if (!isAddress(address))
            return Field::Address;
        if (!isAddress(mask) || AdapterCommands::prefixLength(mask.toStdString()) < 0)
            return Field::Mask;
        if (!gateway.isEmpty() && !isAddress(gateway))
            return Field::Gateway;
    }
    record.dwDhcpEnabled = f.dhcp ? 1 : 0;
    put(record.szIpAddress, address);
    put(record.szGateway, gateway);
    put(record.szSubnetMask, mask);
    return Field::None;
}

NetworkAddressForm::Fields NetworkAddressForm::shown(const MacAdapterInfo &record)
{
    Fields f;
    f.dhcp = record.dwDhcpEnabled == 1;
    f.address = RecordText::read(record.szIpAddress);
    f.mask = RecordText::read(record.szSubnetMask);
    f.gateway = RecordText::read(record.szGateway);
    return f;
}
