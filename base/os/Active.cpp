/*
 * Forwards an active object's activation, completion and cancelling to the application's
 * scheduler, and reports destruction while still active as an error.
 */
#include "liba/Active.h"

#include "liba/ActiveScheduler.h"
#include "liba/Gluck.h"

CActive::~CActive() {
    if (is_active()) liba::gluck(L"CActive::~CActive()", L"Active object is already active");
}

void CActive::set_active() { CActiveScheduler::get().set_active(*this); }

void CActive::notify() { CActiveScheduler::get().notify(*this); }

void CActive::cancel() {
    if (is_active()) CActiveScheduler::get().cancel(*this);
}
