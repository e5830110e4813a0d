#include "liba/Active.h"

#include "liba/ActiveScheduler.h"
#include "liba/Gluck.h"
#include "os/Application.h"

namespace {

CActiveScheduler& scheduler() {
    os::Application* application = os::Application::instance();
    if (!application) liba::gluck(L"CActive", L"No application object");
    return application->get_scheduler();
}

}

CActive::~CActive() {
    if (is_active()) liba::gluck(L"CActive::~CActive()", L"Active object is already active");
}

void CActive::set_active() { scheduler().set_active(*this); }

void CActive::notify() { scheduler().notify(*this); }

void CActive::cancel() {
    if (is_active()) scheduler().cancel(*this);
}
