#include "BookMessage.h"

namespace {

ComponentAnswer* answerOf(const BookHandle& book) {
    BookDeleter* deleter = book ? boost::get_deleter<BookDeleter>(book) : nullptr;
    return deleter ? &deleter->answer : nullptr;
}

const char* kitMessage(const BookHandle& book) {
    const char* message = book->errorMessage();
    return message ? message : "";
}

}  // namespace

void startBookOperation(const BookHandle& book) {
    if (ComponentAnswer* answer = answerOf(book)) answer->given = false;
}

void answerForBook(const BookHandle& book, const std::string& text) {
    ComponentAnswer* answer = answerOf(book);
    if (!answer) return;
    answer->given = true;
    answer->text = text;
    answer->kitMessage = kitMessage(book);
    answer->kitText = answer->kitMessage;
}

void answerNulRefused(const BookHandle& book, const char* what) {
    answerForBook(book, std::string(what) + " holds a NUL character");
}

// A kit answer that differs from the one the component's stood in front of
// is newer: a property read may have reached the kit since.
std::string bookMessage(const BookHandle& book) {
    if (!book) return std::string();
    const char* current = kitMessage(book);
    const ComponentAnswer* answer = answerOf(book);
    if (answer && answer->given && answer->kitMessage == current && answer->kitText == current)
        return answer->text;
    return current;
}
