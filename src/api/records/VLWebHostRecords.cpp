/*
 * Registers the schemas of the two web-host records, both under Required, so a reply lacking any
 * listed key, Emails and SendEmails included, is refused rather than decoded in part.
 */
#include "VLWebHostRecords.h"

VL_SCHEMA(VLEmailResultObj, nullptr, JSONRule::Required, jsonField("Id", &VLEmailResultObj::Id),
          jsonField("Account", &VLEmailResultObj::Account), jsonField("IsSendEmail", &VLEmailResultObj::IsSendEmail),
          jsonField("Emails", &VLEmailResultObj::Emails), jsonField("SendEmails", &VLEmailResultObj::SendEmails))

VL_SCHEMA(VLUserProject, nullptr, JSONRule::Required, jsonField("Id", &VLUserProject::Id),
          jsonField("Account", &VLUserProject::Account), jsonField("ProjectCount", &VLUserProject::ProjectCount),
          jsonField("LastUpdateDt", &VLUserProject::LastUpdateDt))
