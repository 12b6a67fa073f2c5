#pragma once
// The push-messaging service, shaped like the analytics SDK's messaging module.
//
// Implemented: the device's registration token, asked for asynchronously. The token (152 url-safe
// characters, like a real one) is made once per installation and kept in "push_token.txt" in the
// data folder, so every later run gets the same token; a failure can be chosen in the settings.
// Not yet: receiving messages, topics, token refresh and deletion, the notification permission.

#include <string>

#include <services/Future.h>

namespace Services {

class Messaging {
public:
    // Error codes of the futures returned here.
    enum Error : int {
        ErrorNone = 0,
        ErrorNoRegistrationToken = 1,  // the device could not register for push messages
        ErrorNotInitialized = 2,       // asked before the default App was created
    };

    // The name of the token file inside the data folder.
    static constexpr const char* kTokenFileName = "push_token.txt";

    // Completes on a worker thread after the settings' token delay, with the token, or with
    // ErrorNoRegistrationToken when the settings make it fail, or ErrorNotInitialized when the
    // default App did not exist at the time of the call.
    static Future<std::string> GetToken();
};

}  // namespace Services
