<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ConfigKeys</name>
    <message><source>%1 must be a whole number from %2 to %3, not &quot;%4&quot;</source><translation>%1必须是%2到%3之间的整数，不能是“%4”</translation></message>
    <message><source>%1 must be an IPv4 address or a host name, not &quot;%2&quot;</source><translation>%1必须是IPv4地址或主机名，不能是“%2”</translation></message>
    <message><source>%1 must be a time of day H:MM:SS, not &quot;%2&quot;</source><translation>%1必须是H:MM:SS格式的时间，不能是“%2”</translation></message>
    <message><source>%1 must be %2, not &quot;%3&quot;</source><translation>%1必须是%2，不能是“%3”</translation></message>
</context>
<context>
    <name>CLucencyMsg</name>
    <message><source>Close</source><translation>关闭</translation></message>
</context>
</TS>
