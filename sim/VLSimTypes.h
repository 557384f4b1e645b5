#pragma once

// Which of the two service hosts a request reached.
enum class VLSimHost {
    Main, // the main API host (14 controllers)
    Web,  // the web API host (notification e-mail, project counters, feedback)
};

// Whether a route needs a signed-in passport.
enum class VLSimAccess {
    Open,     // any passport, "" included: the login and the start-up reads
    Passport, // the passport must be some account's current one, else 1202
};

// The HTTP method a route answers; other methods get 405 as from the real service.
enum class VLSimMethod {
    Any,
    Get,
    Post,
};

// Ways the simulated service misbehaves, injected per action by tests.
enum class VLSimFault {
    ServiceCode1202,    // a valid envelope saying the passport expired
    ServiceCode1101,    // a valid envelope saying the server is under maintenance
    BodyEmptyObject,    // "{}"
    BodyArray,          // "[]"
    BodyNull,           // "null"
    BodyHtml,           // an HTML page served as text/html
    BodyEmpty,          // zero bytes served as JSON
    WrongContentType,   // the normal body served as image/png
    Http500,            // HTTP 500
    MissingRequiredKey, // the normal reply with one key removed (see injectMissingKey)
    CloseMidReply,      // headers promise more body than is sent, then the connection closes
    CloseBeforeReply,   // the request is handled, then the connection closes with nothing sent
    NoAnswer,           // the connection stays open and silent
};
