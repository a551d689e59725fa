<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CWndMain</name>
    <message><source>Processor board version</source><translation>处理器板卡版本</translation></message>
    <message><source>Factory data reset</source><translation>恢复出厂设置</translation></message>
    <message><source>Reset signal remarks</source><translation>重置信号备注</translation></message>
    <message><source>Allow maintenance config</source><translation>允许维护配置</translation></message>
    <message><source>User Manual</source><translation>用户手册</translation></message>
    <message><source>Chinese|Englsih</source><translation>中文|英文</translation></message>
    <message><source>Software version</source><translation>软件版本</translation></message>
    <message><source>ID setting for this manufacturer screen is not currently supported</source><translation>当前不支持对此厂家屏进行ID设置

当前协议：%1</translation></message>
    <message><source>Advanced Settings for this manufacturer screen are not currently supported</source><translation>当前不支持对此厂家屏进行高级设置

当前协议：%1</translation></message>
    <message><source>Captioning of this manufacturer screen is not currently supported</source><translation>当前不支持对此厂家屏进行字幕设置

当前协议：%1</translation></message>
    <message><source>Image adjustment for this manufacturer&apos;s screen is not currently supported</source><translation>当前不支持对此厂家屏进行图像调整

当前协议：%1</translation></message>
    <message><source>Frame adjustment for this manufacturer&apos;s screen is not currently supported</source><translation>当前不支持对此厂家屏进行框架调整

当前协议：%1</translation></message>
</context>
</TS>
