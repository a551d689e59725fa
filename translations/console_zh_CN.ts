<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CConsolePane</name>
    <message><source>Send</source><translation>发送</translation></message>
    <message><source>Hex/Dec</source><translation>16/10进制</translation></message>
    <message><source>Please enter the character to send</source><translation>请输入要发送的字符</translation></message>
    <message><source>Hexadecimal command mode, format: 0A 00 01 11 CD FF</source><translation>16进制命令模式，格式：0a 00 01 11 cd ff</translation></message>
    <message><source>Decimal command mode, format: 128 89 216 11 2 99</source><translation>10进制命令模式，格式：128 89 216 11 2 99</translation></message>
    <message><source>Command log</source><translation>命令日志</translation></message>
    <message><source>Command to send</source><translation>待发送命令</translation></message>
    <message><source>Show traffic</source><translation>显示收发数据</translation></message>
    <message><source>Save log...</source><translation>保存日志...</translation></message>
    <message><source>Save log</source><translation>保存日志</translation></message>
    <message><source>Log files (*.log *.txt)</source><translation>日志文件 (*.log *.txt)</translation></message>
    <message><source>The log could not be saved: %1</source><translation>日志无法保存：%1</translation></message>
</context>
</TS>
