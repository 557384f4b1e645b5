#pragma once

#include <QJsonObject>

class VLSimulator;
struct VLSimAccount;

// "api/User" on the main host.
void registerAccountRoutes(VLSimulator &simulator);

// The account as the service's user object (the login reply's Result, "loginuser").
QJsonObject userInfoJson(const VLSimAccount &account);
