// What a workbook's $errorMessage answers: the kit's answer to the last
// operation on the book, unless the component answered for that operation
// itself: a refusal of a text before it reached the kit, or a success whose
// last kit call gives no answer. The component's answer lasts until the next
// method call or assignment on any object of the book, or until the kit
// answers anew.
#pragma once
#include <string>

#include "BookHandle.h"

// A method call or assignment begins: the kit answers again.
void startBookOperation(const BookHandle& book);
// The component's answer to the operation under way (UTF-8).
void answerForBook(const BookHandle& book, const std::string& answer);
inline void answerOkForBook(const BookHandle& book) {
    answerForBook(book, "ok");
}
// The answer for a text refused whole for holding NUL, which the kit takes
// as the end of a text; what names the text ("header").
void answerNulRefused(const BookHandle& book, const char* what);
// The answer $errorMessage gives (UTF-8).
std::string bookMessage(const BookHandle& book);
