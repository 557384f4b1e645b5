#pragma once

// Service codes the simulator answers with. 0, 1101 and 1202 are the real service's;
// the 4xxx codes are the simulator's own. The login window has texts for those a login can
// get; no other client table knows them.
namespace VLSimCode {
inline constexpr int Success = 0;
inline constexpr int ServerUnderMaintenance = 1101;
inline constexpr int PassportExpired = 1202;

inline constexpr int BadClientIdentifiers = 4001; // AppId or ClientId missing or wrong
inline constexpr int WrongContentType = 4002;     // a POST that is not application/json
inline constexpr int MalformedBody = 4003;        // a POST body that is not a JSON object
inline constexpr int MissingField = 4004;         // a required field is absent (or null)
inline constexpr int WrongFieldType = 4005;       // a field holds a value of the wrong type

// Unknown account and wrong password share one code and text, so that a caller cannot
// probe which account names exist.
inline constexpr int LoginFailed = 4101;
inline constexpr int NotOwnAccount = 4102;         // names an account other than the passport's
inline constexpr int WrongVerificationCode = 4103; // the simulator sends no codes, so every one is wrong
inline constexpr int UnknownMemory = 4301;         // no memory of the account has that Id
inline constexpr int UnknownPair = 4302;           // no sentence pair of those memories has that Id
inline constexpr int UnknownSentence = 4303;       // no sentence (or comment) of the account has that Id
inline constexpr int MemoryExists = 4304;          // a memory with that Id exists already
inline constexpr int NotFound = 4201;              // no project, task, file, upload or flow of the account has that id
inline constexpr int InvalidBase64 = 4202;         // document data that is not strict base64
} // namespace VLSimCode

// The client identifiers every request must carry.
namespace VLSimIdentity {
inline constexpr char AppId[] = "100002";
inline constexpr char ClientId[] = "1000004";
} // namespace VLSimIdentity
