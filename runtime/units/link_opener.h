// Opening a hyperlink box's target (a web address or a "mailto:" address) through the shell.
#pragma once

#include <string>

namespace nx {

// Opens `target` as a document with the shell's "open" verb, shown normally. When the shell
// finds nothing to open it with, the program registered for web pages (the class named by the
// default value of HKEY_CLASSES_ROOT\.htm, when that class has a shell\open\command) opens it
// instead, again as a document: the shell puts the target where the registered command wants
// it. The target is never pasted into a command line by this code.
//
// An empty target fails, and so does one with a double quote or a control character: no web
// address, e-mail address or file name holds them, and the shell could not keep such a target
// one argument. No message is shown either way. True when something was started.
bool OpenLinkTarget(const std::string& target);

// The class the default value of HKEY_CLASSES_ROOT\.htm names, when that class has an
// "open" command; empty otherwise.
std::string WebPageClass();

}  // namespace nx
