// Program entry: a hidden application window, the two windows created hidden, then the
// message loop until termination is requested.
#include <windows.h>
#include <objbase.h>

#include "app/application.h"
#include "app/single_instance.h"
#include "ui/language_tables.h"
#include "ui/shellUnit.h"
#include "ui/shellUnit2.h"

using namespace sonaro;


int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // The endpoint volume of the default output device is reached through COM, on this thread,
    // for the program's life.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    Application.Initialize(instance);
    Application.ShowMainForm = false;
    ShowWindow(Application.Handle(), SW_HIDE);
    Application.SetTitle(kInitialApplicationTitle);

    static NamedEventInstanceCheck instances;
    static TForm1 form1;
    form1.Instances = &instances;
    Form1 = &form1;
    static TForm2 form2;
    Form2 = &form2;
    Guarded([&] {
        form1.Create(instance);
        return LRESULT{0};
    });
    Guarded([&] {
        form2.Create(instance);
        return LRESULT{0};
    });

    Application.Run();

    if (form1.Handle) DestroyWindow(form1.Handle);
    if (form2.Handle) DestroyWindow(form2.Handle);
    Application.Destroy();
    // Sound objects go before COM does.
    form1.Sound.UseBackend(nullptr);
    if (SUCCEEDED(com)) CoUninitialize();
    return 0;
}
