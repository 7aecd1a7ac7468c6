// The exported entry point: hands the application factory to the platform.
#include "src/Quorvans_Delmar.h"

#include "GameStates/GS_Error.h"

#include "osp/Log.h"

using namespace Osp::Base;

extern "C" int OspMain(int argc, char* argv[])
{
    AppLog("Application started.");
    Collection::ArrayList* args = new Collection::ArrayList();
    int exitCode = 0;
    if (args && !IsFailed(args->Construct(10))) {
        for (int i = 0; i < argc; ++i) {
            String* arg = new String(argv[i]);
            if (arg && IsFailed(args->Add(*arg)))
                delete arg;
        }
        result r = Osp::App::Application::Execute(Quorvans_Delmar::CreateInstance, args, 1);
        if (IsFailed(r)) {
            AppLogException("Application execution failed-[%s].", GetErrorMessage(r));
            exitCode = (int)(r & 0xFFFF);
        } else if (GS_Error::WasReported()) {
            // The run ended on the error screen: a failure, not a normal end.
            AppLog("Application ended in the error state.");
            exitCode = (int)(E_INIT_FAILED & 0xFFFF);
        }
        args->RemoveAll(true);
    } else {
        exitCode = (int)(E_OUT_OF_MEMORY & 0xFFFF);
    }
    delete args;
    AppLog("Application finished.");
    return exitCode;
}
