/*
 * Adds the reservation's bytes to the shared account for as long as the hold lives; a null account
 * is skipped.
 */
#include "PictureHold.h"

#include <utility>

PictureHold::PictureHold(MemoryRoom::Reservation reservation, std::shared_ptr<Account> account)
    : m_reservation(std::move(reservation)), m_account(std::move(account))
{
    if (m_account)
        *m_account += m_reservation.bytes();
}

PictureHold::~PictureHold()
{
    if (m_account)
        *m_account -= m_reservation.bytes();
}
