// The library's entry and its six exports. Loading it creates the hidden word window and its
// companion "TTWnd" window and maps the frequency table; the host then registers its callbacks.
#include <QApplication>

#include <platform/loader.h>
#include <pelmo.h>

#include "contract.h"
#include "edition.h"
#include "frequency_table.h"
#include "tt_window.h"
#include "word_window.h"

ZUV_EXPORT platform::DllMainFn DllMain;

namespace pelmo {

namespace {

platform::ModuleHandle Module = nullptr;
FxZiWnd* WordWindow = nullptr;
TTWnd* TipWindow = nullptr;
uint8_t Tradion = 1;  // kept for the host; nothing here reads it

// A failed start-up unloads the library, so nothing of its code may outlive it.
bool failStartUp()
{
    delete WordWindow;
    delete TipWindow;
    WordWindow = nullptr;
    TipWindow = nullptr;
    return false;
}

bool InitWordWindow()
{
    // Windows need the host's QApplication.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    readEditionCodePage();
    WordWindow = new FxZiWnd;
    TipWindow = new TTWnd;
    WordWindow->hide();
    TipWindow->hide();
    if (!mapFrequencyTable()) return failStartUp();
    return true;
}

}  // namespace

}  // namespace pelmo

int32_t DllMain(void* module, uint32_t reason, void*)
{
    if (reason != platform::DLL_PROCESS_ATTACH) return 1;
    if (!module) return 0;
    pelmo::Module = module;
    return pelmo::InitWordWindow() ? 1 : 0;
}

WindowHandle GetHzHandle() { return static_cast<QWidget*>(pelmo::WordWindow); }
void SetFindCode(FindCodeProc proc) { pelmo::Host.findCode = proc; }
void SetFindPYCode(FindPYCodeProc proc) { pelmo::Host.findPYCode = proc; }
void SetGetText(GetTextProc proc) { pelmo::Host.getText = proc; }
void SetLookupIn(LookupInProc proc) { pelmo::Host.lookupIn = proc; }
void setTradion(int32_t value) { pelmo::Tradion = static_cast<uint8_t>(value); }
