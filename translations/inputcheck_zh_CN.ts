<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CWndMixSet</name>
    <message>
        <source>The screen size must be 1 to %1 pixels</source>
        <translation>屏幕尺寸必须为1到%1像素</translation>
    </message>
</context>
<context>
    <name>CProtocolEditor</name>
    <message>
        <source>A file of this name is in that folder already; nothing was exported</source>
        <translation>目标文件夹中已有同名文件，未导出</translation>
    </message>
    <message>
        <source>"%1" is the screen protocol in use. After deleting it no screen command is sent until another protocol is chosen. Delete it?</source>
        <translation>“%1”是正在使用的屏幕协议。删除后，在选择其他协议之前不会发送任何屏幕命令。确定删除吗？</translation>
    </message>
    <message>
        <source>"%1" is the matrix protocol in use. After deleting it no matrix command is sent until another protocol is chosen. Delete it?</source>
        <translation>“%1”是正在使用的矩阵协议。删除后，在选择其他协议之前不会发送任何矩阵命令。确定删除吗？</translation>
    </message>
    <message>
        <source>No matrix protocol is configured now; please choose one in the matrix setup</source>
        <translation>当前未配置矩阵协议，请在矩阵设置中选择协议</translation>
    </message>
</context>
<context>
    <name>CWndPortMapping</name>
    <message>
        <source>Row %1: "%2" is not a port number</source>
        <translation>第%1行：“%2”不是端口号</translation>
    </message>
</context>
<context>
    <name>CWndMain</name>
    <message>
        <source>Factory data reset returns the processor to its factory settings and erases the names of its 16 stored plans. Continue?</source>
        <translation>恢复出厂设置将使处理器恢复到出厂配置，并清除其中16个预案的名称。是否继续？</translation>
    </message>
    <message>
        <source>This erases the remark of every signal source. Continue?</source>
        <translation>此操作将清除所有信号源的备注。是否继续？</translation>
    </message>
</context>
<context>
    <name>SettingsWarnings</name>
    <message>
        <source>The settings file could not be read and the defaults are used: %1</source>
        <translation>配置文件无法读取，已使用默认设置：%1</translation>
    </message>
    <message>
        <source>The data folder %1 is read-only: changed settings will not be kept</source>
        <translation>数据文件夹%1为只读，修改的设置将无法保存</translation>
    </message>
    <message>
        <source>A setting could not be saved: %1</source>
        <translation>设置无法保存：%1</translation>
    </message>
</context>
</TS>
