<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CWndMain</name>
    <message>
        <source>Open log folder</source>
        <translation>打开日志文件夹</translation>
    </message>
    <message>
        <source>The user manual %1 is not installed.</source>
        <translation>未安装用户手册 %1。</translation>
    </message>
    <message>
        <source>No program could open the user manual:
%1</source>
        <translation>没有可以打开用户手册的程序：
%1</translation>
    </message>
    <message>
        <source>The log folder is:
%1</source>
        <translation>日志文件夹：
%1</translation>
    </message>
</context>
<context>
    <name>CWndCommunSet</name>
    <message>
        <source>Parity and stop bits</source>
        <translation>校验位和停止位</translation>
    </message>
</context>
</TS>
