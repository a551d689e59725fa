/*
 * Hands the arguments to ConsoleApp::Run and returns its result as the process exit code.
 */
#include "shell/ui/ConsoleApp.h"

int main(int argc, char *argv[])
{
    return ConsoleApp::Run(argc, argv);
}
