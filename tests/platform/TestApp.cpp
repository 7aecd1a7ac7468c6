/*
 * Storage for TestApp's statics; Reset clears all but live.
 */
#include "TestApp.h"

TestApp::Options TestApp::options;
std::vector<std::string> TestApp::log;
int TestApp::frames = 0;
int TestApp::live = 0;
